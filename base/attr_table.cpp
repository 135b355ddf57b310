// The rows of the language's attribute table and the matching of attribute names against them.
// Names and hashes are compile-time constants: the table is ready before any code runs.
#include "base/attr_table.h"

#include "base/hashed_text.h"
#include "base/wstring.h"
#include "port/wide_crt.h"

namespace {

// Where an attribute may be set: one element kind (or any) together with an optional test.
struct Placement {
    // The terms of the attribute row's elementKind field apply: a single kind, or the any-kind
    // value.
    std::int32_t elementKind;
    // Null when the element kind alone decides.
    PrgAttrApplicabilityTest test;
};

// These four placements need no test function, because a row's elementKind field can express them
// directly: no restriction, or exactly one kind.
constexpr Placement kOnAny{kPrgKindAny, nullptr};
constexpr Placement kOnPackage{kPrgKindPackage, nullptr};
constexpr Placement kOnClass{kPrgKindClass, nullptr};
constexpr Placement kOnMethod{kPrgKindMethod, nullptr};
// From here on the kind stays open and the test decides. A row can hold only one element kind, so
// a choice such as "class or method", or one that depends on the member category, cannot be
// written in elementKind. Setting a kind here as well would narrow what the test is meant to
// accept.
constexpr Placement kOnClassMethodOrMemberVar{kPrgKindAny, AttrAppliesToClassMethodOrMemberVar};
constexpr Placement kOnClassOrMethod{kPrgKindAny, AttrAppliesToClassOrMethod};
constexpr Placement kOnClassMethodOrMemberData{kPrgKindAny, AttrAppliesToClassMethodOrMemberData};
constexpr Placement kOnMemberVar{kPrgKindAny, AttrAppliesToMemberVar};
constexpr Placement kOnLocalVar{kPrgKindAny, AttrAppliesToLocalVar};
constexpr Placement kOnParameter{kPrgKindAny, AttrAppliesToParameter};
constexpr Placement kOnClassOrMemberVar{kPrgKindAny, AttrAppliesToClassOrMemberVar};
constexpr Placement kOnMemberVarOrMethod{kPrgKindAny, AttrAppliesToMemberVarOrMethod};

// Builds one row from the parts that vary. The hash is computed from the same literal that becomes
// the name, so the two cannot drift apart when an attribute is renamed. Every row made here gives
// its value type by kind and leaves valueTypeName at kEmptyText, and hands 0 to its test as user
// data, which the tests in attr_applicability.cpp ignore.
constexpr CPrgAttrDef Attr(std::uint32_t id, const WCHAR* name, std::int32_t valueKind, Placement where,
                           std::uint32_t flags, const WCHAR* choices, const WCHAR* description) {
    // Designated initialisers have to follow the declaration order of CPrgAttrDef, so moving a
    // field in the struct means moving it here too.
    return CPrgAttrDef{.id = id,
                       .name = name,
                       .hash = HashWideText(name),
                       .flags = flags,
                       .description = description,
                       .valueKind = valueKind,
                       .valueTypeName = kEmptyText,
                       .reserved1 = 0,
                       .choices = choices,
                       .reserved2 = kEmptyText,
                       .reserved3 = 0,
                       .applicabilityTest = where.test,
                       .elementKind = where.elementKind,
                       .reserved4 = -1,
                       .userData = 0};
}

}  // namespace

// The ids do not ascend: 0x80000005 stands after 0x80000007, and 0x80000021 to 0x80000023 stand
// between 0x80000012 and 0x80000013. Find a row by id or name, not by computing its index. Flags
// are combined bits: 0x60C on "@外部包", for example, contains PRG_ATTR_REPEATABLE (0x4) and
// PRG_ATTR_TO_COMPONENT (0x200). Adding or removing a row means changing kAttributeInfoCount as
// well; the terminating row is not counted in it.
constexpr CPrgAttrDef AttributeInfoTable[kAttributeInfoCount + 1] = {
    Attr(0x80000001, u"@输出名", kAttrValueText, kOnAny, 0xC0, kEmptyText,
         u"可设置在任意程序元素上. 指定该元素在所生成代码中使用的名称,应为英文标识符. "
         u"值以\"@\"开头时表示使用全局或全项目约定的名称. 在视窗DLL项目的导出方法上,"
         u"形如\"名称_序号_\"的值同时指定其导出序号,"
         u"形如\"名称_序号n_\"的值还使该方法只按序号导出而不导出名称."),
    Attr(0x80000002, u"@文档", kAttrValueText, kOnAny, 0x600, kEmptyText,
         u"可设置在任意程序元素上. 提供该元素的文档说明文本,在帮助页面和提示中显示给使用者."),
    Attr(0x80000003, u"@自动生成", kAttrValueText, kOnAny, 0x602, kEmptyText,
         u"可设置在任意程序元素上. 标记该元素由插件自动添加而非用户手工输入,其值用作标识添加该元素的插件."),
    Attr(0x80000004, u"@输出到部件", kAttrValueBool, kOnClassMethodOrMemberData, 0x2, kEmptyText,
         u"可设置在类、方法、成员常量或成员变量上. "
         u"值为真时强制将该成员输出到由其所处文档生成的部件程序接口中,值为假时强制不输出."),
    Attr(0x80000006, u"@编译条件", kAttrValueText, kOnAny, 0xE, kEmptyText,
         u"可设置在任意程序元素上. 值为以逗号或换行分隔的条件宏名称,名称前加\"!\"表示取反. "
         u"仅当该元素上的所有编译条件均成立时,该元素才会被编译."),
    Attr(0x80000007, u"@独有标识", kAttrValueText, kOnClassOrMethod, 0xA, kEmptyText,
         u"可设置在类或方法上. 提供一个或多个标识,带有相同标识的成员在同一程序中只能使用其中一个."),
    Attr(0x80000005, u"@扩展属性表", kAttrValueText, kOnAny, 0x2, kEmptyText,
         u"可设置在任意程序元素上. 提供一个附加属性表,供各平台插件读取其中的扩展属性."),
    Attr(0xC0000002, u"@自动挂接事件", kAttrValueBool, kOnClassOrMemberVar, 0, kEmptyText,
         u"可设置在类或成员变量上. 指定是否自动挂接该类或该类类型成员变量的事件,默认为真."),
    Attr(0x80000008, u"@属性变量", kAttrValueBool, kOnMemberVar, 0x600, kEmptyText,
         u"只能设置在成员变量上. 将该成员变量定义为其所处类的属性."),
    Attr(0x80000009, u"@接口", kAttrValueBool, kOnMemberVar, 0x40, kEmptyText,
         u"只能设置在成员变量上. 表示该成员变量代表其所处类所实现的一个接口."),
    Attr(0x8000000A, u"@允许未初始化访问", kAttrValueBool, kOnLocalVar, 0x6C0, kEmptyText,
         u"只能设置在局部变量上. 参考类型的局部变量在被赋值之前即被读取时,编译器不再给出相应的警告."),
    Attr(0x8000000B, u"@值细节类型", kAttrValueInt, kOnClassMethodOrMemberVar, 0x600,
         u"颜色\n"
         u"颜色支持透明\n"
         u"颜色支持默认\n"
         u"文件名\n"
         u"保存用文件名\n"
         u"字体\n"
         u"定宽字体\n"
         u"自定义\n"
         u"自定义整数",
         u"可设置在类、方法或成员变量上. 指定属性值的细节类型,如颜色、文件名、字体或自定义类型,"
         u"设计器据此选用相应的编辑方式."),
    Attr(0x8000000C, u"@列表选择项", kAttrValueText, kOnClassMethodOrMemberVar, 0x600, kEmptyText,
         u"可设置在类、方法或成员变量上. 提供输入属性值时可供选择的各项,每行一项. "
         u"整数型属性所保存的是所选项从0开始的索引."),
    Attr(0x8000000E, u"@设计时隐藏", kAttrValueBool, kOnMemberVarOrMethod, 0x600, kEmptyText,
         u"可设置在成员变量或方法上. 在设计器中隐藏该属性."),
    Attr(0x8000000D, u"@附加文本", kAttrValueText, kOnClassMethodOrMemberVar, 0x600, kEmptyText,
         u"可设置在类、方法或成员变量上. 为值细节类型提供附加文本,如选择文件时使用的过滤器,"
         u"或自定义编辑所用的DLL及其函数名称."),
    Attr(0x8000000F, u"@外部包", kAttrValueText, kOnPackage, 0x60C, kEmptyText,
         u"只能设置在包上. 列出在该包的源文件中查找未加限定的类名称时优先搜索的包."),
    Attr(0x80000010, u"@允许包名不同", kAttrValueBool, kOnPackage, 0x600, kEmptyText,
         u"只能设置在包上. 允许同一模块中各源文件的包名称互不相同,仅对Go语言目标有效."),
    Attr(0x80000011, u"@类用途", kAttrValueInt, kOnClass, 0,
         u"通常\n"
         u"禁止创建对象\n"
         u"定义嵌入参数类型\n"
         u"访问静态成员",
         u"只能设置在类上. 限制该类可以被用作何种用途."),
    Attr(0x80000012, u"@常量类", kAttrValueInt, kOnClass, 0x600,
         u"字节\n"
         u"短整数\n"
         u"字符\n"
         u"整数\n"
         u"变整数\n"
         u"长整数\n"
         u"单精度小数\n"
         u"小数\n"
         u"逻辑型\n"
         u"文本型\n"
         u"文本到ID",
         u"只能设置在类上. 将该类定义为常量类,所选值指定其常量所对应的基本数据类型."),
    Attr(0x80000021, u"@别名", kAttrValueText, kOnClass, 0, kEmptyText,
         u"只能设置在类上. 将该类定义为目标语言中某个本地类的别名,值为该本地类的名称."),
    Attr(0x80000022, u"@别名类型", kAttrValueInt, kOnClass, 0,
         u"Quarr类\n"
         u"本地类\n"
         u"本地结构\n"
         u"本地整数基本类型\n"
         u"本地值类型\n"
         u"本地参考类型",
         u"只能设置在类上. 指定别名类所代表的本地类型属于哪一种."),
    Attr(0x80000023, u"@有效值范围", kAttrValueText, kOnClass, 0, kEmptyText,
         u"只能设置在类上. 以\"最小值, 最大值\"的形式指定本地整数别名类型的有效值范围."),
    Attr(0x80000013, u"@全局类", kAttrValueBool, kOnClass, 0x600, kEmptyText,
         u"只能设置在类上. 该类的静态公开方法可以不加类名直接调用."),
    Attr(0x80000014, u"@本地类", kAttrValueText, kOnClass, 0, kEmptyText,
         u"只能设置在类上. 编译该类时不附加对象系统的额外开销."),
    Attr(0x80000015, u"@模板基础类", kAttrValueBool, kOnClass, 0x200, kEmptyText,
         u"只能设置在类上. 将该类定义为模板基础类,其中可以使用模板数据类型."),
    Attr(0x80000016, u"@模板实现类", kAttrValueText, kOnClass, 0x208, kEmptyText,
         u"只能设置在类上. 表示该类实现了某个模板基础类,值列出替换各模板数据类型的实际数据类型."),
    Attr(0x80000017, u"@默认基础类", kAttrValueBool, kOnClass, 0x600, kEmptyText,
         u"只能设置在类上. 将该类作为所有未指定基础类的类的默认基础类."),
    Attr(0x80000018, u"@禁止创建对象", kAttrValueBool, kOnClass, 0x600, kEmptyText,
         u"只能设置在类上. 该类不能用作常量或非参考变量的数据类型."),
    Attr(0x80000019, u"@禁止静态", kAttrValueBool, kOnClass, 0x600, kEmptyText,
         u"只能设置在类上. 禁止定义该类及其继承类的静态变量."),
    Attr(0x8000001A, u"@禁止继承", kAttrValueBool, kOnClass, 0x600, kEmptyText,
         u"只能设置在类上. 该类不能作为其它类的基础类."),
    Attr(0x8000001B, u"@设计器", kAttrValueText, kOnClass, 0x602, kEmptyText,
         u"只能设置在类上. 为可设计类提供其外部设计器所需的信息."),
    Attr(0x8000001C, u"@设计内容", kAttrValueText, kOnClass, 0x602, kEmptyText,
         u"只能设置在类上. 保存外部设计器所产生的设计内容,"
         u"程序运行时可通过该类的设计内容方法(QuarrGetDesignContent)取回."),
    Attr(0x8000001D, u"@可插入程序类", kAttrValueText, kOnClass, 0x602, kEmptyText,
         u"只能设置在类上. 提供编辑器的插入内容命令可以插入的程序内容."),
    Attr(0x8000001E, u"@强制输出", kAttrValueBool, kOnClassOrMethod, 0, kEmptyText,
         u"可设置在类或方法上. 即使没有任何代码使用该类或方法,也强制将其编译输出."),
    Attr(0x8000001F, u"@强制依赖", kAttrValueText, kOnClassOrMethod, 0xC, kEmptyText,
         u"可设置在类或方法上. 列出一些类,每当该类或方法被使用时,这些类也一并视为被使用."),
    Attr(0x80000020, u"@废弃", kAttrValueInt, kOnClassOrMethod, 0x600,
         u"警告\n"
         u"错误",
         u"可设置在类或方法上. 将该类或方法标记为已废弃,从其它包中使用它时根据所选值给出警告或错误."),
    Attr(0xC0000001, u"@外部基础类", kAttrValueText, kOnClass, 0, kEmptyText,
         u"只能设置在类上. 指定该类在目标语言中的本地基础类名称,编译器不对该名称进行检查."),
    Attr(0x80000024, u"@虚拟方法", kAttrValueInt, kOnMethod, 0x200,
         u"可覆盖\n"
         u"不可覆盖",
         u"只能设置在方法上. 将该方法定义为虚拟方法,所选值指定其能否被继承类覆盖."),
    Attr(0x80000025, u"@嵌入式方法", kAttrValueText, kOnMethod, 0x200, kEmptyText,
         u"只能设置在方法上. 将该方法定义为嵌入式方法,其代码直接嵌入到调用处."),
    Attr(0x80000026, u"@禁止流程检查", kAttrValueBool, kOnMethod, 0, kEmptyText,
         u"只能设置在方法上. 关闭编译器对该方法的流程检查."),
    Attr(0x80000027, u"@类型转换", kAttrValueBool, kOnMethod, 0, kEmptyText,
         u"只能设置在方法上. 将该方法定义为其所处类的类型转换方法."),
    Attr(0x80000028, u"@默认值", kAttrValueText, kOnParameter, 0x600, kEmptyText,
         u"只能设置在参数上. 指定该参数的默认值,调用时省略该参数即使用此值."),
    Attr(0x80000029, u"@常量参数", kAttrValueBool, kOnParameter, 0x600, kEmptyText,
         u"只能设置在参数上. 该参数在方法中不能被修改."),
    Attr(0x8000002A, u"@匹配类型", kAttrValueInt, kOnParameter, 0x200,
         u"通用整数型\n"
         u"通用数值型\n"
         u"通用非文本基本型\n"
         u"通用基本型\n"
         u"本地类\n"
         u"通用类\n"
         u"通用型\n"
         u"通用整数型数组\n"
         u"通用数值型数组\n"
         u"通用非文本基本型数组\n"
         u"通用基本型数组\n"
         u"本地类数组\n"
         u"通用类数组\n"
         u"通用型数组\n"
         u"所有类型\n"
         u"等于前参数值类型\n"
         u"匹配前参数值类型\n"
         u"等于前参数值模板类型",
         u"只能设置在参数上. 为嵌入式方法的参数提供增强的类型匹配方式,"
         u"如通用整数型、通用数值型、通用类或它们的数组."),
    Attr(0x8000002B, u"@匹配方法", kAttrValueText, kOnParameter, 0x200, kEmptyText,
         u"只能设置在参数上. 该参数接受具有所指定形式的方法."),
    Attr(0x8000002C, u"@需求类型", kAttrValueInt, kOnParameter, 0x200,
         u"可写入变量\n"
         u"立即数或常量\n"
         u"数据类型",
         u"只能设置在参数上. 指定调用方必须为该参数提供的内容: 可写入的变量、立即数或常量,或者数据类型名称."),
    Attr(0x8000002D, u"@可扩展", kAttrValueText, kOnParameter, 0x200, kEmptyText,
         u"只能设置在参数上. 嵌入式方法的最后一个参数可以重复提供多次."),
    Attr(0x8000002E, u"@返回值类型", kAttrValueInt, kOnParameter, 0x200, kEmptyText,
         u"只能设置在参数上. 嵌入式方法返回与此参数实际数据类型相应的值,值为-1或数组的维数."),

    // The terminating row: no name, any element kind.
    Attr(0, u"", 0, kOnAny, 0, kEmptyText, kEmptyText),
};

namespace {

// Runs only in the static_assert below, so a misplaced terminator stops the build instead of
// showing up as attributes that cannot be found.
constexpr bool OnlyTheLastRowIsUnnamed() {
    // Covers indexes 0 to 47 with the present count of 48. If a row is removed without lowering
    // the count, the terminator, whose id is 0, falls inside this range and the check fails. A row
    // too many is already refused by the array bound.
    for (int i = 0; i < kAttributeInfoCount; ++i)
        if (AttributeInfoTable[i].id == 0 || AttributeInfoTable[i].name[0] == 0) return false;
    // The row at index 48 must have an empty name, because that is the only thing that ends the
    // loop in LookupAttrDefById.
    return AttributeInfoTable[kAttributeInfoCount].name[0] == 0;
}
// An unnamed row in the middle would hide all rows after it from a look-up by id.
static_assert(OnlyTheLastRowIsUnnamed(), "look-ups stop at the first unnamed row");
// Pins one known row: index 6 holds id 0x80000005 because 0x80000006 and 0x80000007 come before
// it. The fixed hash makes the build fail if HashWideText begins to give other results or this
// name is altered.
static_assert(AttributeInfoTable[6].id == 0x80000005 && AttributeInfoTable[6].hash == 19649395);

}  // namespace

// Tries the whole name first and then, for rows that allow it, the part before the last dot.
// textHash must be the hash of the complete text, made by the same function as the row's hash;
// with any other value an exact match is missed even when the texts are equal.
int CPrgAttrDef::MatchName(const WCHAR* text, std::uint32_t textHash) const {
    // Attribute names start with "@", so other text is turned away before any comparison. This
    // also keeps an empty text from matching the terminating row.
    if (IsEmptyText(text) || text[0] != u'@') return 0;
    // The hash is a cheap filter that spares most string comparisons; wcscmp then settles the case
    // of two different names sharing a hash.
    if (textHash == hash && wcscmp(text, name) == 0) return 1;
    // The rows of AttributeInfoTable all leave this bit clear, so they match by their whole name
    // only. The suffixed form serves rows of other tables with this layout.
    if (!(flags & PRG_ATTR_SUFFIXED_NAME)) return 0;
    // '@name.suffix': the part before the last dot names the row.
    const WCHAR* dot = wcsrchr(text + 1, u'.');
    // A suffix must have at least one character: "@abc." does not match the row "@abc". With
    // several dots only the last one divides, so "@a.b.c" can name a row "@a.b" but not a row
    // "@a".
    if (!dot || dot[1] == 0) return 0;
    // Counts the leading "@" and leaves out the dot: in "@abc.x" the dot is at index 4, so n is 4,
    // the length of "@abc".
    std::size_t n = static_cast<std::size_t>(dot - text);
    // The lengths must agree first, since wcsncmp alone would accept "@ab.x" for a row named
    // "@abc". The hash is of no use here because textHash covers the suffix too.
    return wcslen(name) == n && wcsncmp(text, name, n) == 0 ? 1 : 0;
}

// The inequality of the two conditions acts as an exclusive or. A kind of 5 with an empty type
// name gives true != false, which is true; giving both, or neither, makes the sides equal and the
// result false.
bool CPrgAttrDef::IsWellFormed() const { return (valueKind != 0) != !IsEmptyText(valueTypeName); }

// A linear scan, because the rows are not sorted by id. The pointer returned leads into the static
// table and stays valid for the whole run.
const CPrgAttrDef* LookupAttrDefById(std::uint32_t id) {
    // The name is tested before the id, so the scan ends ahead of the terminating row. Asking for
    // id 0 therefore gives null rather than that row.
    for (const CPrgAttrDef* row = AttributeInfoTable; row->name[0]; ++row)
        if (row->id == id) return row;
    return nullptr;
}
