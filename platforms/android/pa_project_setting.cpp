// The Android plug-in's per-project options: items and the static template object.
#include "platforms/android/pa_project_setting.h"

namespace {

using P = CPAProjectTemplateSetting;
using Items = CFieldPropItems<P>;

// The API levels the drop-downs offer.
constexpr WCHAR kApiLevels[] =
    u"17 (4.2.2版)\0"
    u"18 (4.3.1版)\0"
    u"19 (4.4.2版)\0"
    u"20 (4.4W2版)\0"
    u"21 (5.0.1版)\0"
    u"22 (5.1.1版)\0"
    u"23 (6.0版)\0"
    u"24 (7.0版)\0"
    u"25 (7.1.1版)\0"
    u"26 (8.0版)\0"
    u"27 (8.1版)\0"
    u"28 (9.0版 (Pie))\0"
    u"29 (10.0版 (Q))\0"
    u"30 (10.0+版 (R))\0"
    u"31\0"
    u"32\0"
    u"33\0"
    u"34\0";
// Each entry ends with its own "\0", and the terminator the compiler adds after "27\0" leaves an
// empty string at the end, so the list can be walked without a count; kApiLevels has the same
// layout. Keep each entry in a literal of its own: escapes are read before neighbouring literals
// are joined, so "9\0" "10\0" gives two entries, while "9\010\0" in one literal would turn "\010"
// into a single octal character.
constexpr WCHAR kJdkVersions[] =
    u"1.8\0"
    u"9\0"
    u"10\0"
    u"11\0"
    u"12\0"
    u"13\0"
    u"14\0"
    u"15\0"
    u"16\0"
    u"17\0"
    u"18\0"
    u"19\0"
    u"20\0"
    u"21\0"
    u"22\0"
    u"23\0"
    u"24\0"
    u"25\0"
    u"26\0"
    u"27\0";

// The six command-line items share this text, so a change of wording shows in all of them. It
// tells the user that empty means no command, that a leading "@" hands the rest to the system's
// command interpreter, and that a non-zero exit code counts as failure.
constexpr WCHAR kCommandLineHelp[] =
    u"编译时所执行的命令行,为空表示无. 命令行以\"@\"开头时其余部分交由系统命令解释器执行; 执行时的当前目录为"
    u"项目文件所处目录,命令行返回非0退出码表示执行失败.";

// A text picked from item.choices or typed.
EDITING_PROP_ITEM Pick(EDITING_PROP_ITEM item) {
    // The item arrives by value, so this changes a copy that keeps the key, caption, description
    // and choices already set; the returned copy is what lands in the table. The JDK version and
    // the three API level items pass through here, each with a "\0"-separated list in choices.
    item.editorKind = kPropEditPickText + 1;
    return item;
}
// A file chosen with the filter in item.choices.
EDITING_PROP_ITEM File(EDITING_PROP_ITEM item) {
    // Here choices is a filter and not a list of values: the shown label, "|", the pattern, "|",
    // as in "PNG文件(*.png)|*.png|". The constant is stored as it is, without the "+ 1" that Pick
    // and RelativeFolder add.
    item.editorKind = kPropEditFileName;
    return item;
}
// A folder relative to the project file's folder.
EDITING_PROP_ITEM RelativeFolder(EDITING_PROP_ITEM item) {
    // Used for the resource, asset and external library folders, whose descriptions promise a path
    // relative to the project file. These items set no choices, since a folder needs neither a
    // list nor a filter.
    item.editorKind = kPropEditFolder + 1;
    return item;
}

// The table is a function-local static: it is built on the first call, and later calls return the
// same address. Callers can therefore keep the pointer, and the table is ready even when it is
// asked for during the start-up of another source file.
const EDITING_PROP_ITEM* ProjectItems() {
    // Only the first item of a group names its category: app_caption, use_gradle,
    // uninstall_before_debug and release_cmd_line_before_compile. When you move one of these or
    // put an item before it, move the category text too. The member pointer ties an item to its
    // field and is checked by the compiler; the key string is not, so renaming a field leaves its
    // key unchanged. The 0 given to app_ver_number is the lower limit its description mentions.
    static const EDITING_PROP_ITEM items[] = {
        Items::Text<&P::app_caption>(
            {.key = u"app_caption",
             .caption = u"程序标题",
             .description =
                 u"程序的标题文本. 可以为\"@\"加上一个数据类型为文本资源的常量的全名称,此时使用该常量"
                 u"所提供的文本资源作为标题.",
             .category = u"程序"}),
        Items::Int<&P::app_ver_number, 0>({.key = u"app_ver_number",
                                           .caption = u"程序版本号",
                                           .description = u"程序的整数版本号,负数被作为0保存."}),
        Items::Text<&P::app_ver_name>({.key = u"app_ver_name",
                                       .caption = u"程序版本名称",
                                       .description = u"程序的版本名称文本,为空表示版本号后加\".0\"."}),
        File(Items::Text<&P::icon_file_name>({.key = u"icon_file_name",
                                              .caption = u"程序图标",
                                              .description = u"程序的图标文件,为空表示使用默认图标.",
                                              .choices = u"PNG文件(*.png)|*.png|\0"})),
        RelativeFolder(Items::Text<&P::res_dir>(
            {.key = u"res_dir",
             .caption = u"程序资源根目录",
             .description =
                 u"相对于项目文件所处目录的资源目录,其中的内容将被原样复制到安卓项目的\"res\"目录中."})),
        RelativeFolder(Items::Text<&P::assets_dir>(
            {.key = u"assets_dir",
             .caption = u"程序资产根目录",
             .description =
                 u"相对于项目文件所处目录的资产目录,其中的内容将被原样复制到安卓项目的\"assets\"目录中."})),
        RelativeFolder(Items::Text<&P::extern_libs_dir>(
            {.key = u"extern_libs_dir",
             .caption = u"程序外部库根目录",
             .description =
                 u"相对于项目文件所处目录的外部库目录,其中的内容将被原样复制到安卓项目的\"libs\"目录中."})),
        Items::Bool<&P::use_gradle>({.key = u"use_gradle",
                                     .caption = u"使用Gradle进行编译",
                                     .description = u"是否使用Gradle编译本项目.",
                                     .category = u"编译"}),
        Items::Bool<&P::compile_aab>(
            {.key = u"compile_aab",
             .caption = u"编译AAB发布版本",
             .description = u"发布版本是否编译为AAB文件而不是APK文件,需要Gradle编译模式."}),
        Items::Bool<&P::enable_gradle_proguard>(
            {.key = u"enable_gradle_proguard",
             .caption = u"启用Gradle混淆",
             .description = u"使用Gradle编译发布版本时是否对代码进行混淆."}),
        Pick(
            Items::Text<&P::jdk_ver_while_compile>({.key = u"jdk_ver_while_compile",
                                                    .caption = u"编译用JDK版本",
                                                    .description = u"编译时所使用的Java语言版本,为空表示1.8.",
                                                    .choices = kJdkVersions})),
        Pick(Items::Text<&P::adk_ver_while_compile>(
            {.key = u"adk_ver_while_compile",
             .caption = u"编译用安卓SDK的API级别",
             .description = u"编译时所使用安卓平台的API级别,为空表示能够编译本程序的最低级别.",
             .choices = kApiLevels})),
        Pick(Items::Text<&P::min_runtime_adk_ver>(
            {.key = u"min_runtime_adk_ver",
             .caption = u"运行时安卓SDK的最小API级别",
             .description = u"程序运行时所需求的最低API级别,为空表示无需求.",
             .choices = kApiLevels})),
        Pick(Items::Text<&P::target_adk_ver>({.key = u"target_adk_ver",
                                              .caption = u"目标安卓平台SDK的API级别",
                                              .description = u"程序的目标API级别,为空表示等同于最小API级别.",
                                              .choices = kApiLevels})),
        Items::Bool<&P::use_mutil_dex>({.key = u"use_mutil_dex",
                                        .caption = u"启用APK分包机制",
                                        .description = u"程序较大时是否将其代码分到多个DEX文件中."}),
        Items::Bool<&P::gen_dex_use_d8>({.key = u"gen_dex_use_d8",
                                         .caption = u"使用D8生成DEX",
                                         .description = u"是否使用D8代替DX生成DEX文件."}),
        Items::Bool<&P::v2_signer>({.key = u"v2_signer",
                                    .caption = u"进行V2签名",
                                    .description = u"是否使用V2签名方案对APK进行签名."}),
        File(Items::Text<&P::sign_key_file_name>(
            {.key = u"sign_key_file_name",
             .caption = u"签名用密钥文件名",
             .description = u"对发布版本进行签名的密钥文件,为空表示插件的默认密钥文件.",
             .choices = u"密钥文件(*.keystore)|*.keystore|\0"})),
        Items::Text<&P::sign_key_password>({.key = u"sign_key_password",
                                            .caption = u"密钥文件的访问密码",
                                            .description = u"签名用密钥的访问密码,为空表示默认密码."}),
        Items::Text<&P::sign_key_store_password>(
            {.key = u"sign_key_store_password",
             .caption = u"密钥文件的存储密码",
             .description = u"签名用密钥文件的存储密码,为空表示同访问密码."}),
        Items::Text<&P::sign_key_alias_name>({.key = u"sign_key_alias_name",
                                              .caption = u"密钥文件的别名",
                                              .description = u"签名用密钥的别名,为空表示默认别名."}),
        Items::Text<&P::out_apk_file_pure_name>(
            {.key = u"out_apk_file_pure_name",
             .caption = u"所输出APK文件纯名称",
             .description = u"所输出APK文件不带后缀的英文名称,为空表示使用项目名称."}),
        Items::Text<&P::predefine_macros>(
            {.key = u"predefine_macros",
             .caption = u"编译时预定义宏",
             .description =
                 u"编译时的预定义宏,多个之间使用\",\"或\";\"分隔,可以使用\"名称=值\"的形式提供值. 调试版"
                 u"编译时系统还会定义\"_QUARR_DEBUG\"."}),
        File(Items::Text<&P::trans_lib>({.key = u"trans_lib",
                                         .caption = u"翻译词库文件",
                                         .description = u"编译时所使用的翻译词库文件.",
                                         .choices = u"翻译词库文件(*.txt)|*.txt|\0"})),
        Items::Bool<&P::uninstall_before_debug>({.key = u"uninstall_before_debug",
                                                 .caption = u"调试前卸载已有程序",
                                                 .description = u"调试时是否先卸载设备上已经安装的本程序.",
                                                 .category = u"调试"}),
        Items::Bool<&P::debug_ver_sign>(
            {.key = u"debug_ver_sign",
             .caption = u"调试版使用编译密钥",
             .description = u"调试版本是否也使用所设置的签名用密钥文件进行签名."}),
        Items::Text<&P::release_cmd_line_before_compile>({.key = u"release_cmd_line_before_compile",
                                                          .caption = u"编译发布版前命令行",
                                                          .description = kCommandLineHelp,
                                                          .category = u"编译时命令行"}),
        Items::Text<&P::release_cmd_line_after_gen_source>({.key = u"release_cmd_line_after_gen_source",
                                                            .caption = u"生成发布版目标源代码后命令行",
                                                            .description = kCommandLineHelp}),
        Items::Text<&P::release_cmd_line_after_link>({.key = u"release_cmd_line_after_link",
                                                      .caption = u"链接生成发布版结果文件后命令行",
                                                      .description = kCommandLineHelp}),
        Items::Text<&P::dbg_cmd_line_before_compile>({.key = u"dbg_cmd_line_before_compile",
                                                      .caption = u"编译调试版前命令行",
                                                      .description = kCommandLineHelp}),
        Items::Text<&P::dbg_cmd_line_after_gen_source>({.key = u"dbg_cmd_line_after_gen_source",
                                                        .caption = u"生成调试版目标源代码后命令行",
                                                        .description = kCommandLineHelp}),
        Items::Text<&P::dbg_cmd_line_after_link>({.key = u"dbg_cmd_line_after_link",
                                                  .caption = u"链接生成调试版结果文件后命令行",
                                                  .description = kCommandLineHelp}),
        {},
    };
    // Only a pointer goes out, with no count, so the empty item "{}" at the end of the array is
    // the sole mark of where the table stops. New items have to go before it.
    return items;
}

}  // namespace

// This one object is constructed during static initialisation, in an order that is not fixed
// relative to globals in other source files. Their initialisers should not read its fields; code
// that runs after start-up can.
CPAProjectTemplateSetting g_paProjectTemplateSetting;

// The base receives the group's key and its caption. The body is empty because the starting values
// come from the initialisers in the class: version number 1, uninstalling before debugging on, and
// the other switches off.
CPAProjectTemplateSetting::CPAProjectTemplateSetting() : CFieldCatalogue(u"project", u"项目") {}

// ProjectItems is local to this source file, so this static member is how the table is reached
// from outside. It needs no object: the items name fields through member pointers, not addresses,
// so one table serves any instance of the class.
const EDITING_PROP_ITEM* CPAProjectTemplateSetting::Items() { return ProjectItems(); }
