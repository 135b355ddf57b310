// The Android platform's attribute rows; names and hashes are compile-time constants.
#include "platforms/android/android_attribute_table.h"

#include "base/hashed_text.h"
#include "base/wstring.h"
#include "model/literal_classify.h"

namespace {

// Marks the rows whose attribute name may be followed by "." and a suffix, as in "@安卓.值资源.land".
constexpr std::uint32_t kSuffixed = PRG_ATTR_SUFFIXED_NAME;

// The part of a CPrgAttrDef that differs from row to row; Row fills in the rest. The rows
// initialise it by position, so reordering or inserting fields changes the meaning of each row
// below.
struct RowDescription {
    std::uint32_t id;
    // Only the pointer is kept, here and for the other texts, so they must be string literals or
    // other storage that lasts as long as the table.
    const WCHAR* name;
    std::uint32_t flags;
    std::int32_t valueKind;
    const WCHAR* filter;  // null: no file list; empty: a file list without filter
    // Null in the rows that are limited by elementKind instead.
    PrgAttrApplicabilityTest test;
    // The rows use either this or the test: with a test it is kPrgKindAny, and with a null test it
    // names one kind, such as kPrgKindMethod for "@java.同步".
    std::int32_t elementKind;
    const WCHAR* description;
};

// Computes the hash from the name itself, so the two cannot disagree after a rename. The one
// filter pointer becomes two fields: null gives reserved1 0 and an empty reserved2; an empty text,
// as in row 7, gives kAndroidAttrFileList with an empty filter; a text such as the one in row 6
// gives the flag and that filter. Testing the filter for emptiness instead of null would take the
// file list away from rows 7 and 14.
constexpr CPrgAttrDef Row(const RowDescription& row) {
    return CPrgAttrDef{.id = row.id,
                       .name = row.name,
                       .hash = HashWideText(row.name),
                       .flags = row.flags,
                       .description = row.description,
                       .valueKind = row.valueKind,
                       .valueTypeName = kEmptyText,
                       .reserved1 = row.filter ? kAndroidAttrFileList : 0,
                       .choices = kEmptyText,
                       .reserved2 = row.filter ? row.filter : kEmptyText,
                       .reserved3 = 0,
                       .applicabilityTest = row.test,
                       .elementKind = row.elementKind,
                       .reserved4 = -1,
                       .userData = 0};
}

// Rows that apply to packages, classes and methods.
constexpr CPrgAttrDef PackageRow(std::uint32_t id, const WCHAR* name, std::uint32_t flags, std::int32_t kind,
                                 const WCHAR* filter, const WCHAR* description) {
    // The shared test decides where the attribute may stand, so the element kind is left open.
    return Row({id, name, flags, kind, filter, AttrAppliesToPackageClassOrMethod, kPrgKindAny, description});
}

}  // namespace

// Decides by the category alone; the kind, the method type and the user word are part of the
// signature the table calls for but have no influence. A category not listed, such as a
// parameter's, gives false.
bool AttrTestConstantOrVariable(int, int, int category, std::intptr_t) {
    return category == kPrgCatMemberConstant || category == kPrgCatLocalConstant ||
           category == kPrgCatMemberVariable || category == kPrgCatLocalVariable;
}

// The row with id n stands at index n - 1, and the row with id 0 after them ends the table, so
// real ids must not be 0. A new attribute needs the next id, a place before the ending row and a
// higher kAndroidAttributeCount: one row too many does not compile, but one too few leaves a
// zeroed row with null texts at the end. The header's extern declaration gives the table external
// linkage, which a constexpr variable would otherwise lack. A filter reads label, bar, patterns
// parted by semicolons, bar.
constexpr CPrgAttrDef AndroidAttributeTable[kAndroidAttributeCount + 1] = {
    PackageRow(
        1, u"@java.导入", kSuffixed, kAttrValueText, nullptr,
        u"提供所生成Java源文件需要导入的类或包名称,多个之间使用逗号或换行符分隔. 属性名后加\".安卓X忽略\""
        u"表示启用安卓X时忽略本属性,加\".安卓X\"表示未启用安卓X时忽略本属性."),
    PackageRow(
        2, u"@安卓.权限需求", 0, kAttrValueText, nullptr,
        u"提供程序运行时所需求的安卓权限名称,多个之间使用逗号或换行符分隔. 不包括句点的名称前将被自动加上"
        u"\"android.permission.\"."),
    PackageRow(3, u"@安卓.系统需求", 0, kAttrValueInt, nullptr,
               u"提供编译及运行所需求的最低安卓API级别,如\"21\"."),
    PackageRow(4, u"@安卓.编译时系统需求", 0, kAttrValueInt, nullptr,
               u"提供仅在编译时所需求的最低安卓API级别,运行时不作要求."),
    PackageRow(
        5, u"@安卓.外部库", kSuffixed, kAttrValueText, u"外部库文件(*.aar;*.jar;*.so)|*.aar;*.jar;*.so|",
        u"提供程序所使用的外部aar/jar/so库文件,多个之间使用逗号或换行符分隔. 属性名后可以加\".\"及"
        u"使用下划线连接的后缀: \"不打包\"表示仅编译时使用而不打包到APK中, \"安卓X忽略\"或\"安卓X\"表示"
        u"启用或未启用安卓X时忽略本属性."),
    PackageRow(6, u"@java.外部源文件", 0, kAttrValueText, u"外部源文件(*.java)|*.java|",
               u"提供需要加入到所编译项目中的外部Java源文件,多个之间使用逗号或换行符分隔. 每个源文件必须使用"
               u"package语句定义其所处包."),
    PackageRow(7, u"@安卓.外部资产", 0, kAttrValueText, u"",
               u"提供需要复制到程序资产目录(assets)中的外部文件或目录,多个之间使用逗号或换行符分隔."),
    PackageRow(8, u"@安卓.外部资源", 0, kAttrValueText, nullptr,
               u"提供需要复制到程序资源目录(res)中的外部资源目录,多个之间使用逗号或换行符分隔."),
    PackageRow(9, u"@安卓.外部资源.属性动画", 0, kAttrValueText, u"属性动画定义文件(*.xml)|*.xml|",
               u"提供属性动画资源文件(复制到资源目录\"animator\"中),多个之间使用逗号或换行符分隔."),
    PackageRow(10, u"@安卓.外部资源.居间动画", 0, kAttrValueText, u"居间动画定义文件(*.xml)|*.xml|",
               u"提供居间动画资源文件(复制到资源目录\"anim\"中),多个之间使用逗号或换行符分隔."),
    PackageRow(11, u"@安卓.外部资源.颜色表", 0, kAttrValueText, u"颜色列表定义文件(*.xml)|*.xml|",
               u"提供颜色列表资源文件(复制到资源目录\"color\"中),多个之间使用逗号或换行符分隔."),
    PackageRow(
        12, u"@安卓.外部资源.可绘制", 0, kAttrValueText,
        u"图像文件(*.png;*.jpg;*.jpeg;*.gif;*.webp;*.bmp;*.xml)|*.png;*.jpg;*.jpeg;*.gif;*.webp;*.bmp;*.xml|",
        u"提供可绘制资源文件(PNG/JPG/GIF等图像文件,复制到资源目录\"drawable\"中),多个之间使用逗号或换行符"
        u"分隔."),
    PackageRow(13, u"@安卓.外部资源.菜单", 0, kAttrValueText, u"菜单资源定义文件(*.xml)|*.xml|",
               u"提供菜单资源文件(复制到资源目录\"menu\"中),多个之间使用逗号或换行符分隔."),
    PackageRow(14, u"@安卓.外部资源.原始数据", 0, kAttrValueText, u"",
               u"提供原始数据资源文件(复制到资源目录\"raw\"中),多个之间使用逗号或换行符分隔."),
    PackageRow(15, u"@安卓.外部资源.XML数据", 0, kAttrValueText, u"XML文件(*.xml)|*.xml|",
               u"提供XML数据资源文件(复制到资源目录\"xml\"中),多个之间使用逗号或换行符分隔."),
    PackageRow(16, u"@安卓.外部资源.值", 0, kAttrValueText, u"值资源XML文件(*.xml)|*.xml|",
               u"提供值资源XML文件(复制到资源目录\"values\"中),多个之间使用逗号或换行符分隔."),
    Row({17, u"@安卓.值资源", kSuffixed, kAttrValueText, nullptr, AttrTestConstantOrVariable, kPrgKindAny,
         u"为数据类型为可设置值资源类(或其继承类)的常量或变量提供对应某一安卓修饰符的资源值,属性名后须跟随"
         u"\".\"及该安卓修饰符,如\"@安卓.值资源.land\"."}),
    Row({18, u"@安卓.窗口.布局", kSuffixed, kAttrValueText, nullptr, AttrAppliesToClassOrMemberVar,
         kPrgKindAny,
         u"记录窗口类或组件布局类的界面布局,以及其中类型为窗口组件的成员变量在布局中的设置. 属性名后可以跟随"
         u"\".\"及安卓修饰符以提供对应该修饰符的布局. 本属性一般由布局设计器维护."}),
    Row({19, u"@java.同步", 0, kAttrValueBool, nullptr, nullptr, kPrgKindMethod,
         u"为真时所生成的Java方法具有synchronized修饰."}),
    Row({20, u"@java.前缀文本", 0, kAttrValueText, nullptr, AttrAppliesToClassOrMethod, kPrgKindAny,
         u"提供放置在所生成Java类或方法头部之前的文本,如注解."}),
    Row({21, u"@java.后缀文本", 0, kAttrValueText, nullptr, AttrAppliesToClassOrMethod, kPrgKindAny,
         u"提供放置在所生成Java类或方法头部之后的文本,如implements或throws子句."}),
    Row({22, u"@安卓.窗口组件.布局配置", 0, kAttrValueText, nullptr, nullptr, kPrgKindClass,
         u"提供窗口组件类的布局配置信息,其中指定该组件类所对应的本地视图类名称及其可以设置的布局属性."}),
    PackageRow(
        23, u"@安卓.附加清单", kSuffixed, kAttrValueText, nullptr,
        u"提供需要加入到程序清单文件AndroidManifest.xml中的XML文本. 属性名后加\".安卓X忽略\"或\".安卓X\""
        u"表示启用或未启用安卓X时忽略本属性."),
    Row({24, u"@安卓.强制分配到主包", 0, kAttrValueBool, nullptr, nullptr, kPrgKindClass,
         u"为真(或空值)时,启用APK分包机制后本类将始终被分配到主DEX文件中."}),
    PackageRow(25, u"@java.系统需求", 0, kLiteralDouble, nullptr,
               u"提供编译所需求的最低Java SDK版本,如\"1.8\",Java 9以后的版本使用整数,如\"11\"."),
    PackageRow(26, u"@安卓.使用D8生成DEX", 0, kAttrValueBool, nullptr,
               u"为真时使用D8代替DX生成DEX文件,此时所需求的Java SDK版本至少为1.8."),
    PackageRow(27, u"@安卓.Gradle依赖", 0, kAttrValueText, nullptr,
               u"提供使用Gradle编译时所需要的依赖项,每行一个; 其中\"@androidx\"表示启用安卓X. 空值表示仅要求"
               u"使用Gradle进行编译."),
    PackageRow(
        28, u"@安卓.Gradle附加脚本", 0, kAttrValueText, nullptr,
        u"提供需要加入到Gradle脚本中的附加内容,格式为使用逗号分隔的三个字段: 插件gradle目录中的模板文件名,"
        u"该文件中以\"@quarr_line:\"开头的位置标签,以及欲插入到该位置的文本."),
    PackageRow(29, u"@安卓.不支持安卓X", 0, kAttrValueText, nullptr,
               u"指定本成员无法在启用安卓X后编译使用,属性值为此时所报告的错误信息文本."),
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
