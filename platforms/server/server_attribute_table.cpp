// The server platform's attribute rows; names and hashes are compile-time constants.
#include "platforms/server/server_attribute_table.h"

#include "base/hashed_text.h"
#include "base/wstring.h"
#include "model/prg_element.h"

namespace {

// Holds the attribute rows as compile-time constants and finds an element's attribute by row id.
// Row takes the eight values that are given per row, computes the hash from the name and sets the
// other fields to fixed values, so a name and its hash cannot drift apart. FindAttribute turns an
// id into that name and hash and leaves the search to the element.
constexpr CPrgAttrDef Row(std::uint32_t id, const WCHAR* name, std::uint32_t mask, std::int32_t valueKind,
                          std::uint64_t chooser, const WCHAR* filter, PrgAttrApplicabilityTest test,
                          const WCHAR* description) {
    // Designated initialisers have to follow the field order of CPrgAttrDef, which differs from
    // the parameter order: mask goes to flags, chooser to reserved1 and filter to reserved2.
    return CPrgAttrDef{.id = id,
                       .name = name,
                       .hash = HashWideText(name),
                       .flags = mask,
                       .description = description,
                       .valueKind = valueKind,
                       .valueTypeName = kEmptyText,
                       .reserved1 = chooser,
                       .choices = kEmptyText,
                       .reserved2 = filter,
                       .reserved3 = 0,
                       .applicabilityTest = test,
                       .elementKind = kPrgKindAny,
                       .reserved4 = -1,
                       .userData = 0};
}

}  // namespace

// The ids run 1, 6, 2, 3, 4, 5, so an id must not be used as an index. The header's extern
// declaration gives this constexpr array external linkage; without it the array would be local to
// this file. A new row also needs a higher kServerAttributeCount, or the initialisers no longer
// fit the array.
constexpr CPrgAttrDef ServerAttributeTable[kServerAttributeCount + 1] = {
    Row(1, u"@服务器.系统需求", 0, kAttrValueText, 0, kEmptyText, AttrAppliesToPackageClassOrMethod,
        u"本属性用作提供所处包/类/方法正常编译所需求的最低 GO 发行版本号,如: "
        u"属性值\"1.21.1\"指定了所需求的最低 "
        u"GO 版本号为\"1.21.1\".\r\n本属性可以应用在包/类/方法定义成员上. 注意: 当应用在包定义成员上时,"
        u"仅对该包定义成员自身有效,不包括程序内其它源文件中定义的同名包定义成员."),
    Row(6, u"@服务器.是否启用CGO", 0, kAttrValueBool, 0, kEmptyText, AttrAppliesToPackageClassOrMethod,
        u"本属性用作指定所处包/类/"
        u"方法正常编译时是否需要或不能启用CGO,为真表示需要启用(此时系统中需要安装有对应的"
        u"本地GCC编译器),为假(默认值)表示不能启用.\r\n本属性可以应用在包/类/方法定义成员上. 注意: "
        u"当应用在包定义成员上时,仅对该包定义成员自身有效,不包括程序内其它源文件中定义的同名包定义成员."),
    Row(2, u"@服务器.导入", 0xC, kAttrValueText, 0, kEmptyText, AttrAppliesToPackageClassOrMethod,
        u"本属性用作提供所处包/类/"
        u"方法需要导入的GO包路径,多个之间使用逗号或换行符分隔,每个包路径后可以跟随\">\"及新的"
        u"引用名称(一个名称,或特殊名称\".\"及\"_\").\r\n模块查找顺序为: 程序源文件所处目录及其子目录; "
        u"插件数据目录中的"
        u"\"classlib/shared/pkg/mod\"及\"classlib/user/shared/mod\"目录及其子目录; "
        u"最后是GO工具链的模块缓存及远端下载. "
        u"在本地找到的模块为本地模块,其目录名称应以\"@v\"加模块版本号结尾,否则其版本号视为v0.0.0.\r\n"
        u"以下标准包已被默认导入: bytes, context, fmt, errors, math, os, io, io/fs, slices, strconv, "
        u"strings, time.\r\n"
        u"本属性可以应用在包/类/方法定义成员上. 注意: 当应用在包定义成员上时,仅对该包定义成员自身有效,"
        u"不包括程序内其它源文件中定义的同名包定义成员."),
    Row(3, u"@服务器.附属文件", 0xC, kAttrValueText, kServerAttrFileChooser, kEmptyText,
        AttrAppliesToPackageClassOrMethod,
        u"本属性用作提供所处包/类/"
        u"方法运行时所需求外部附属文件或目录的名称,多个文件或目录名之间使用逗号或换行符分隔."
        u"\r\n当成功编译完毕后,这些文件或目录(包括其中的所有文件及子目录)将被复制到编译结果文件所处的目录中,"
        u"以供其运行时访问.\r\n可以在所提供的附属文件或目录名称后加一个右尖括号'>'字符,"
        u"再后跟随一个相对目录路径,"
        u"该路径相对编译结果文件所处目录,会被自动创建,用作指定附属文件或目录的最终拷贝到目录位置.\r\n譬如: "
        u"\"c:\\abc.txt > "
        u"data\\txt\",系统将会把\"c:\\abc.txt\"复制到编译结果文件所处目录的\"data\\txt\"子目录内."
        u"\r\n所提供文件/目录名如果为相对路径,则将在本属性应用位置所处Quarr源文件的目录路径内查找.\r\n"
        u"本属性可以应用在包/类/方法定义成员上. 注意: 当应用在包定义成员上时,仅对该包定义成员自身有效,"
        u"不包括程序内其它源文件中定义的同名包定义成员."),
    Row(4, u"@服务器.值文件", 0xC0, kAttrValueText, kServerAttrFileChooser, u"utf8文本文件(*.txt)|*.txt|",
        AttrAppliesToMemberOrLocalVar,
        u"本属性用作提供数据类型为\"文本型\"或\"字节 []\"(单维字节参考数组)的成员/局部变量的初始值内容.\r\n"
        u"注意:\r\n  1. 当变量数据类型为\"文本型\"时,所提供文件必须为 utf8 字符集格式的文本文件;\r\n"
        u"  2. 当变量数据类型为\"字节 []\"(单维字节参考数组)时,所提供文件可以是任意二进制文件;\r\n"
        u"  3. 所提供文件名如果为相对路径,为相对于当前Quarr源文件的目录位置;\r\n"
        u"  4. 所提供的值文件内容将被直接整合进入所编译项目的结果文件中,发布时不再需要单独携带."),
    Row(5, u"@服务器.标签", 0xC0, kAttrValueText, 0, kEmptyText, AttrAppliesToMemberVar,
        u"本属性只能设置在类的非静态成员变量上,用作为该变量提供GO标签文本."),
    CPrgAttrDef{.id = 0,
                .name = kEmptyText,
                .hash = 0,
                .flags = 0,
                .description = kEmptyText,
                .valueKind = 0,
                .valueTypeName = kEmptyText,
                .reserved1 = 0,
                .choices = kEmptyText,
                .reserved2 = kEmptyText,
                .reserved3 = 0,
                .applicabilityTest = nullptr,
                .elementKind = kPrgKindAny,
                .reserved4 = -1,
                .userData = 0},
};

CPrgAttribute* FindAttribute(const CPrgElement* element, int attributeId) {
    // Stops before the terminating row, so id 0 gives null instead of a search for an empty name.
    for (int i = 0; i < kServerAttributeCount; ++i) {
        const CPrgAttrDef& row = ServerAttributeTable[i];
        // Ids are unique, so the first match settles the result, even when the element has no such
        // attribute. Id 6 matches at index 1 and is searched by that row's name. The element is
        // used without a null test, so callers have to pass a real one.
        if (static_cast<int>(row.id) == attributeId) return element->FindAttribute(row.name, row.hash);
    }
    return nullptr;
}
