// The Windows platform's attribute rows; names and hashes are compile-time constants.
#include "platforms/windows/cppgen/win_attribute_table.h"

#include "base/hashed_text.h"
#include "base/wstring.h"
#include "model/compile/compiling_data.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "platforms/windows/cppgen/win_name_tables.h"

namespace {

// Row flags beyond the named ones: 0x2, 0x8, 0x10 and 0x20 are read by the front end as the common
// table's bits of the same value.
constexpr std::uint32_t kSuffixedRepeatable = 0xD;
// The same bits as kSuffixedRepeatable without 0x8.
constexpr std::uint32_t kSuffixedParams = 0x5;

// The rows fill this by position, not by field name, so moving or inserting a field means changing
// Row's callers, PackageRow and KindRow included.
struct RowDescription {
    std::uint32_t id;
    const WCHAR* name;
    std::uint32_t flags;
    std::int32_t valueKind;
    const WCHAR* filter;  // null: no file list; empty: a file list without filter
    // A row restricts its elements in one of two ways: by a test together with kPrgKindAny, or by
    // a null test together with one element kind. The closing row of the table has neither.
    PrgAttrApplicabilityTest test;
    std::int32_t elementKind;
    // Choices are separated by line feeds in a single string, and null means there are none. The
    // rows that have them hold integer values.
    const WCHAR* choices;
    std::int64_t baseClassRow;  // RuntimeNameTable row of the required base class, -1 none
    const WCHAR* description;
};

// Fills in what a row does not spell out: the hash is computed from the name, so the two cannot
// drift apart, and null texts become kEmptyText so that no text taken from choices or filter is
// null.
constexpr CPrgAttrDef Row(const RowDescription& row) {
    // reserved1 keeps the difference between a null and an empty filter, which reserved2 alone
    // would lose. Row 6 passes an empty filter and gets kWinAttrFileList with an empty text; row
    // 12 passes null and gets 0 with an empty text.
    return CPrgAttrDef{.id = row.id,
                       .name = row.name,
                       .hash = HashWideText(row.name),
                       .flags = row.flags,
                       .description = row.description,
                       .valueKind = row.valueKind,
                       .valueTypeName = kEmptyText,
                       .reserved1 = row.filter ? kWinAttrFileList : 0,
                       .choices = row.choices ? row.choices : kEmptyText,
                       .reserved2 = row.filter ? row.filter : kEmptyText,
                       .reserved3 = 0,
                       .applicabilityTest = row.test,
                       .elementKind = row.elementKind,
                       .reserved4 = row.baseClassRow,
                       .userData = 0};
}

// Rows on packages, classes and methods.
constexpr CPrgAttrDef PackageRow(std::uint32_t id, const WCHAR* name, std::uint32_t flags, std::int32_t kind,
                                 const WCHAR* filter, const WCHAR* description,
                                 const WCHAR* choices = nullptr) {
    // The element kind is left open and the test does the restricting. The choices come last among
    // this helper's parameters, after the description, so that rows without choices can omit them;
    // here they return to the order of RowDescription.
    return Row({id, name, flags, kind, filter, AttrAppliesToPackageClassOrMethod, kPrgKindAny, choices, -1,
                description});
}

// Rows of exactly one element kind.
constexpr CPrgAttrDef KindRow(std::uint32_t id, const WCHAR* name, std::uint32_t flags, std::int32_t kind,
                              std::int32_t elementKind, const WCHAR* description,
                              const WCHAR* filter = nullptr, const WCHAR* choices = nullptr,
                              std::int64_t baseClassRow = -1) {
    // With a null test the element kind is the restriction. A row that needs a base class, such as
    // 24 or 25, must also pass the filter and choices as null to reach the last parameter.
    return Row({id, name, flags, kind, filter, nullptr, elementKind, choices, baseClassRow, description});
}

}  // namespace

// Decides by the element kind alone. The three unnamed parameters are there to match the signature
// of PrgAttrApplicabilityTest, through which rows 9 and 10 refer to this function.
bool AttrAppliesToDefinitionOrParameter(int kind, int, int, std::intptr_t) {
    return kind == kPrgKindClass || kind == kPrgKindConstant || kind == kPrgKindVariable ||
           kind == kPrgKindMethod;
}

// The rows are not sorted by id: index 0 holds id 9 and index 4 holds id 1, so an id must not be
// used as an index. The extra element is the closing row with id 0 and an empty name, which has to
// stay last. A new row needs a higher kWinAttributeCount: with too many rows the array does not
// compile, and with too few the remaining elements are zero-filled after the closing row.
constexpr CPrgAttrDef WinAttributeTable[kWinAttributeCount + 1] = {
    Row({9, u"@视窗.前缀文本", 0, kAttrValueText, nullptr, AttrAppliesToDefinitionOrParameter, kPrgKindAny,
         nullptr, -1,
         u"提供放置在所处类/常量/变量/方法/参数成员所生成的C++定义文本之前的文本, 如调用约定或存储修饰符."}),
    Row({10, u"@视窗.后缀文本", 0, kAttrValueText, nullptr, AttrAppliesToDefinitionOrParameter, kPrgKindAny,
         nullptr, -1, u"提供放置在所处类/常量/变量/方法/参数成员所生成的C++定义文本之后的文本."}),
    PackageRow(12, u"@视窗.预定义宏", kSuffixedRepeatable, kAttrValueText, nullptr,
               u"提供编译时需要定义的预定义宏, 每项为宏名称或\"宏名称=宏值\", 多项之间使用逗号或换行符分隔. "
               u"属性名后可以加上\".\"及编译条件, 条件满足时才定义."),
    PackageRow(13, u"@视窗.附加编译参数", kSuffixedParams, kAttrValueText, nullptr,
               u"提供编译所处包/类/方法时附加给C++编译器或链接器的参数, 参数的正确性由用户负责."),
    PackageRow(1, u"@视窗.外部头文件", kSuffixedRepeatable, kAttrValueText, u"头文件(*.h)|*.h|",
               u"提供需要引入的外部C++头文件, 多个之间使用逗号或换行符分隔, 相对路径基于所处程序文件的目录."),
    PackageRow(2, u"@视窗.外部源文件", kSuffixedRepeatable, kAttrValueText,
               u"C++源文件(*.cpp;*.cxx)|*.cpp;*.cxx|C源文件(*.c;*.cc)|*.c;*.cc|汇编源文件(*.asm)|*.asm|",
               u"提供需要加入编译的外部C/C++源文件或汇编源文件, 多个之间使用逗号或换行符分隔."),
    PackageRow(3, u"@视窗.外部资源文件", kSuffixedRepeatable, kAttrValueText, u"资源文件(*.rc)|*.rc",
               u"提供需要加入编译的外部资源脚本文件, 多个之间使用逗号或换行符分隔."),
    PackageRow(4, u"@视窗.外部清单文件", kSuffixedRepeatable, kAttrValueText,
               u"清单文件(*.manifest)|*.manifest",
               u"提供需要合并到所生成程序中的外部清单文件, 多个之间使用逗号或换行符分隔."),
    PackageRow(5, u"@视窗.外部库", kSuffixedRepeatable, kAttrValueText,
               u"外部库文件(*.lib)|*.lib|外部obj文件(*.obj)|*.obj|",
               u"提供链接时需要使用的外部库文件或目标文件, 多个之间使用逗号或换行符分隔."),
    PackageRow(6, u"@视窗.附属文件", kSuffixedRepeatable, kAttrValueText, u"",
               u"提供需要复制到所生成程序所在目录中的文件或目录, 多个之间使用逗号或换行符分隔."),
    PackageRow(7, u"@视窗.库文件搜寻目录", kSuffixedRepeatable, kAttrValueText, nullptr,
               u"提供链接时附加的库文件搜寻目录, 多个之间使用逗号或换行符分隔."),
    PackageRow(8, u"@视窗.头文件搜寻目录", kSuffixedRepeatable, kAttrValueText, nullptr,
               u"提供编译时附加的头文件搜寻目录, 多个之间使用逗号或换行符分隔."),
    PackageRow(15, u"@视窗.需求VS版本", PRG_ATTR_SUFFIXED_NAME, kAttrValueText, nullptr,
               u"提供正常编译所需求的VS编译器版本范围, 如\"15-\"表示15或以上, \"-14\"表示14或以下, "
               u"\"12-16\"表示12到16之间, 多个范围之间使用逗号分隔."),
    PackageRow(16, u"@视窗.需求目标平台", PRG_ATTR_SUFFIXED_NAME, kAttrValueInt, nullptr,
               u"提供正常编译所需求的目标平台, 不满足时报告错误.", u"所有平台\n64位平台\n32位平台"),
    PackageRow(17, u"@视窗.需求系统头文件", PRG_ATTR_SUFFIXED_NAME, kAttrValueText, nullptr,
               u"提供正常编译所必须存在的系统头文件名, 其后可以跟随\"|\"及找不到该头文件时所输出的错误说明."),
    PackageRow(26, u"@视窗.使用静态运行时库", PRG_ATTR_SUFFIXED_NAME, kAttrValueBool, nullptr,
               u"提供正常编译所需求的\"使用静态C++运行时库\"项目选项值, 不一致时报告错误."),
    Row({11, u"@视窗.值文件", PRG_ATTR_SUFFIXED_NAME, kAttrValueText, u"Unicode-16文本文件(*.txt)|*.txt|",
         AttrAppliesToMemberOrLocalVar, kPrgKindAny, nullptr, -1,
         u"提供一个文件, 编译时以其内容作为所处文本型或字节集类变量的初始值; 不能同时定义初始值."}),
    KindRow(14, u"@视窗.返回参考", 0x2, kAttrValueBool, kPrgKindMethod,
            u"为真表示所处方法返回其返回值的C++参考, 只能用于具有返回值的方法."),
    Row({18, u"@视窗.布局", 0x2, kAttrValueText, nullptr, AttrAppliesToClassOrMemberVar, kPrgKindAny, nullptr,
         -1, u"提供窗口容器组件类或其中窗口组件成员变量的布局信息, 由界面布局设计器写入, 一般无需手工修改."}),
    KindRow(19, u"@视窗.设置时机", 0x2, kAttrValueInt, kPrgKindMethod,
            u"指定窗口组件类中的属性写方法可以在组件创建前还是创建后被调用.", nullptr,
            u"组件创建后\n组件创建前\n组件创建前后"),
    KindRow(20, u"@视窗.结构类", 0, kAttrValueInt, kPrgKindClass,
            u"指定所处类为C++结构类, 属性值为其成员变量的对齐尺寸: 0/1/2/4/8/16中的一个, 0表示默认对齐."),
    KindRow(
        21, u"@视窗.输入", 0x11, kAttrValueText, kPrgKindMethod,
        u"指定所处方法由外部DLL/LIB/OBJ文件实现, 属性值为该文件名, 可以跟随\"?\"及所输入函数的序号或名称.",
        u"外部库文件(*.dll;*.lib;*.obj)|*.dll;*.lib;*.obj"),
    KindRow(22, u"@视窗.输出", 0x22, kAttrValueBool, kPrgKindMethod,
            u"为真表示所处类的公开静态方法在DLL项目中被输出为DLL函数, 其输出名由\"@输出名\"属性指定."),
    Row({23, u"@视窗.输出参数", 0, kAttrValueBool, nullptr, AttrAppliesToParameter, kPrgKindAny, nullptr, -1,
         u"为真表示所处参数用于传出数据, 只能用于输入或输出方法中数据类型为结构类的参数."}),
    KindRow(24, u"@视窗.窗口组件", 0x2, kAttrValueText, kPrgKindClass,
            u"提供所处窗口组件类在界面布局设计器中使用的组件信息, 所处类必须继承自\"CQuarrWinControl\".",
            nullptr, nullptr, kRtWinControl),
    KindRow(25, u"@视窗.资源类型", 0x2, kAttrValueText, kPrgKindClass,
            u"提供所处资源常量类的视窗资源类型名称, 所处类必须继承自\"CQuarrWinFileRes\".", nullptr, nullptr,
            kRtWinFileRes),
    PackageRow(27, u"@视窗.编译信息", kSuffixedParams, kAttrValueText, nullptr,
               u"提供编译到所处包/类/方法时所输出的信息, 以\"err:\"开头时作为错误信息输出."),
    Row({0, u"", 0, 0, nullptr, nullptr, kPrgKindAny, nullptr, -1, u""}),
};

// Searches the element's own attributes, not the table, and hands back the entry itself rather
// than a copy. If several attributes have the same id, the first one in the element's order wins.
// A null element or an id that is not found gives null.
CPrgAttribute* FindPlatformAttribute(const CPrgElement* element, int attributeId) {
    for (std::int64_t i = 0; element && i < element->GetAttributeCount(); ++i) {
        CPrgAttribute* attribute = element->GetAttributeAt(i);
        // An attribute whose parsed value is null or of another type yields null here and is
        // skipped, so attributes can be found only once their parsed values are in place.
        const auto* data = dynamic_cast<const CAttrCompilingData*>(attribute->GetParsedValue());
        // The range test limits matches to ids from 1 to kWinAttributeCount. Asking for 0, the id
        // of the closing row, therefore finds nothing, even if an attribute's data holds 0.
        if (data && data->attributeId == attributeId && attributeId > 0 && attributeId <= kWinAttributeCount)
            return attribute;
    }
    return nullptr;
}
