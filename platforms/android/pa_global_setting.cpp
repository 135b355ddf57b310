// The Android plug-in's "global" options: items, defaults and the static object.
#include "platforms/android/pa_global_setting.h"

#include "port/wide_crt.h"

namespace {

using G = CPAGlobalSetting;
using Items = CFieldPropItems<G>;

// The folder items of the two SDKs: a different value runs the tool-path discovery again.
template <CWString G::*Field>
EDITING_PROP_ITEM SdkPathItem(EDITING_PROP_ITEM item) {
    // Items::Text runs first because the two assignments below replace parts of the plain text
    // item it returns; done the other way round, they could be lost.
    item = Items::Text<Field>(item);
    // The path is edited with a folder picker instead of a plain text box.
    item.editorKind = kPropEditFolder;
    // Writes go through SetSdkPath for this very field, so that a change made in the option editor
    // reaches the listener. Field is a template argument, which gives each of the two paths its
    // own setter without a lookup by key.
    item.setter = MakePropSetter(&G::SetSdkPath<Field>);
    return item;
}

EDITING_PROP_ITEM FolderItem(EDITING_PROP_ITEM item) {
    // Only the editor kind changes here. The setter stays the one the item came with, so a new
    // Gradle cache folder does not call the SDK path listener.
    item.editorKind = kPropEditFolder;
    return item;
}

// A text that may be typed or picked from item.choices.
EDITING_PROP_ITEM SuggestionItem(EDITING_PROP_ITEM item) {
    // The kind is the one numbered directly after kPropEditPickText, so renumbering the editor
    // kinds must keep the two adjacent.
    item.editorKind = kPropEditPickText + 1;
    return item;
}

// The description of the three Gradle proxy options, for HTTP, HTTPS and Socks.
#define QUARR_GRADLE_PROXY_HELP(kind)       \
    u"本属性提供当使用 Gradle "     \
    u"工具软件进行编译时使用的" \
    u" " kind                                              \
    u" 代理服务器,该代理服务器在 Gradle 下载编译时所需相关资源时使用.\r\n属性值格式为: "                    \
    u"\"代理服务器主机名:端口名:用户名:用户密码\",各个字段之间使用分号字符分隔,其中用户名和用户密码字段" \
    u"如无可以省略,属性值为空文本表示无 " kind u" 代理服务器."

// Returns the option table. Each entry binds a key and its Chinese caption and help to a field of
// CPAGlobalSetting through a member pointer, so a new option needs both a field in the header and
// an entry here. Keep the key equal to the field name, as the present entries do.
const EDITING_PROP_ITEM* GlobalItems() {
    // The array is built on the first call and lives until the program ends, so the returned
    // pointer stays valid. A category is given only on the first entry of a group: java_sdk_path
    // opens 编译 and use_gradle opens Gradle编译, and the entries after them carry none. Moving or
    // removing such an entry therefore means handing its category to the next one. In a choices
    // literal each \0 ends one entry, and the literal's own final zero leaves an empty entry after
    // the last.
    static const EDITING_PROP_ITEM items[] = {
        SdkPathItem<&G::java_sdk_path>(
            {.key = u"java_sdk_path",
             .caption = u"Java SDK安装根目录",
             .description =
                 u"本属性提供Java SDK所安装到的根目录位置,JDK版本号不能低于1.8,为空文本表示自行搜寻.",
             .category = u"编译"}),
        SdkPathItem<&G::android_sdk_path>(
            {.key = u"android_sdk_path",
             .caption = u"安卓SDK安装根目录",
             .description = u"本属性提供安卓SDK所安装到的根目录位置,为空文本表示自行搜寻."}),
        Items::Bool<&G::out_compiling_detail_msg>(
            {.key = u"out_compiling_detail_msg",
             .caption = u"编译时输出详细信息",
             .description = u"指定编译时是否输出每一个编译步骤的详细信息,如所执行的命令行."}),
        Items::Bool<&G::out_permission_req_element>(
            {.key = u"out_permission_req_element",
             .caption = u"输出所有权限需求位置",
             .description = u"指定编译时是否输出程序中所有声明了安卓权限需求的成员位置."}),
        Items::Bool<&G::out_runtime_sdk_req_element>(
            {.key = u"out_runtime_sdk_req_element",
             .caption = u"输出所有运行时系统需求位置",
             .description = u"指定编译时是否输出程序中所有具有运行时安卓API级别需求的成员位置."}),
        Items::Bool<&G::out_compile_sdk_req_element>(
            {.key = u"out_compile_sdk_req_element",
             .caption = u"输出所有编译时系统需求位置",
             .description = u"指定编译时是否输出程序中所有具有编译时安卓API级别需求的成员位置."}),
        Items::Bool<&G::out_java_sdk_req_element>(
            {.key = u"out_java_sdk_req_element",
             .caption = u"输出所有编译时JavaSDK需求位置",
             .description = u"指定编译时是否输出程序中所有具有Java SDK版本需求的成员位置."}),
        Items::Bool<&G::translate_java_error>(
            {.key = u"translate_java_error",
             .caption = u"翻译JAVA编译错误信息",
             .description =
                 u"指定是否将Java编译器、Gradle及调试时设备输出的信息中所生成的Java名称翻译为对应的"
                 u"Quarr程序名称."}),
        Items::Text<&G::packager_java_addi_params>(
            {.key = u"packager_java_addi_params",
             .caption = u"Java打包命令行附加参数",
             .description = u"提供不使用Gradle编译时各个Java打包命令行的附加参数."}),
        Items::Bool<&G::use_gradle>(
            {.key = u"use_gradle",
             .caption = u"使用Gradle进行编译",
             .description = u"指定是否使用Gradle编译所有安卓项目. 本选项或项目的同名选项为真时使用Gradle.",
             .category = u"Gradle编译"}),
        FolderItem(Items::Text<&G::gradle_cache_path>(
            {.key = u"gradle_cache_path",
             .caption = u"Gradle缓存目录",
             .description = u"提供Gradle所使用的缓存目录,为空表示用户主目录下的\".QuarrDevGradle\"目录."})),
        Items::Text<&G::gradle_http_proxy>({.key = u"gradle_http_proxy",
                                            .caption = u"Gradle HTTP代理服务器",
                                            .description = QUARR_GRADLE_PROXY_HELP(u"HTTP")}),
        Items::Text<&G::gradle_https_proxy>({.key = u"gradle_https_proxy",
                                             .caption = u"Gradle HTTPS代理服务器",
                                             .description = QUARR_GRADLE_PROXY_HELP(u"HTTPS")}),
        Items::Text<&G::gradle_socks_proxy>({.key = u"gradle_socks_proxy",
                                             .caption = u"Gradle Socks代理服务器",
                                             .description = QUARR_GRADLE_PROXY_HELP(u"Socks")}),
        Items::Text<&G::gradle_plugin_rep>(
            {.key = u"gradle_plugin_rep",
             .caption = u"Gradle插件仓库地址",
             .description = u"提供Gradle下载插件时所使用的Maven仓库地址,多个之间使用分号分隔."}),
        Items::Text<&G::gradle_resource_rep>(
            {.key = u"gradle_resource_rep",
             .caption = u"Gradle资源仓库地址",
             .description = u"提供Gradle下载依赖包时所使用的Maven仓库地址,多个之间使用分号分隔."}),
        Items::Int<&G::install_apk_wait_seconds>(
            {.key = u"install_apk_wait_seconds",
             .caption = u"安装等待时间",
             .description = u"调试时每一个ADB步骤(安装、启动等)所允许的最长等待时间,单位为秒,最大180秒; "
                            u"0表示使用默认等待时间.",
             .category = u"调试"}),
        Items::Bool<&G::auto_choose_last_device>(
            {.key = u"auto_choose_last_device",
             .caption = u"自动选择最近设备",
             .description = u"存在多个安卓设备时,是否自动选择最近一次所选择的设备而不再询问."}),
        Items::Bool<&G::install_to_sdcard>({.key = u"install_to_sdcard",
                                            .caption = u"安装到SD卡",
                                            .description = u"调试时是否将被调试程序安装到设备的SD卡上."}),
        Items::Bool<&G::grant_all_permissions>(
            {.key = u"grant_all_permissions",
             .caption = u"授予所有权限",
             .description =
                 u"本属性指定安装被调试程序时是否自动赋予所有运行时权限.\r\n注意: "
                 u"大部分设备或模拟器都可能不支持本调试选项,此时设置本选项值为真将导致被调试APK无法"
                 u"安装,请慎用!"}),
        Items::Bool<&G::hide_stack_frames_cannot_goto>(
            {.key = u"hide_stack_frames_cannot_goto",
             .caption = u"隐藏不能跳转到的调用帧",
             .description = u"调用堆栈窗口中是否隐藏无法跳转到对应程序位置的调用帧."}),
        Items::Bool<&G::allow_step_into_sys_class>({.key = u"allow_step_into_sys_class",
                                                    .caption = u"允许单步跟踪进入系统类",
                                                    .description = u"单步跟踪时是否允许进入系统类库的代码."}),
        SuggestionItem(Items::Text<&G::first_connect_adb_device>(
            {.key = u"first_connect_adb_device",
             .caption = u"欲连接到的设备地址",
             .description = u"本属性指定在进行ADB操作前所需要首先连接到的设备网络地址,为空表示无,如果仅提供了"
                            u"端口号则默认主机地址为\"127.0.0.1\". 常用模拟器地址为: 夜神模拟器: 62001; "
                            u"MuMu模拟器: 7555; 天天模拟器: 6555; 雷电模拟器不需要指定本属性.",
             .choices = u"62001 (夜神模拟器)\0"
                        u"7555 (MuMu模拟器)\0"
                        u"6555 (天天模拟器)\0"})),
        Items::Text<&G::adb_addi_global_params>(
            {.key = u"adb_addi_global_params",
             .caption = u"自定义ADB全局参数",
             .description = u"提供每一次执行ADB命令时放在其它参数之前的全局参数."}),
        PropItem({.key = u"user_layout_preview_sizes",
                  .caption = u"自定义布局预览尺寸表",
                  .description = u"记录所有用户自定义的布局预览尺寸信息,每项信息具有三个字段,分别为名称/宽度/"
                                 u"高度,各字段之间使用'|'字符分隔.",
                  .valueKind = kPropItemText,
                  .getter = MakePropGetter(&G::GetPreviewSizes),
                  .setter = MakePropSetter(&G::SetPreviewSizes),
                  .category = u"其它"}),
        Items::Bool<&G::clip_child_control>(
            {.key = u"clip_child_control",
             .caption = u"剪切预览子组件",
             .description = u"布局预览时是否将子组件剪切到其父组件的范围之内."}),
        {},
    };
    // The array carries no length, so the empty entry at its end is what marks the end. It must
    // stay last, and new options go before it.
    return items;
}

#undef QUARR_GRADLE_PROXY_HELP

}  // namespace

// Constructed during static initialisation. The order relative to objects in other source files is
// unspecified, so their constructors must not rely on its defaults being set yet.
CPAGlobalSetting g_paGlobalSetting;

// Passes the group's key and caption to the base. Only the two repository lists are assigned here:
// the numeric options have their defaults in the header, and the other texts get none.
CPAGlobalSetting::CPAGlobalSetting() : CFieldCatalogue(u"global", u"全局") {
    // Addresses are separated by semicolons, the form that RepositoryLines in the Gradle part
    // splits. These four give four maven lines, and their order in the list is the order of the
    // lines.
    gradle_plugin_rep.Assign(
        u"https://plugins.gradle.org/m2/;https://dl.google.com/dl/android/maven2/;"
        u"https://repo.maven.apache.org/maven2/;https://maven.aliyun.com/repository/gradle-plugin");
    // The list for dependencies is separate from the one for plug-ins, so changing one leaves the
    // other alone. It holds six addresses in the same semicolon form.
    gradle_resource_rep.Assign(
        u"https://dl.google.com/dl/android/maven2/;https://repo.maven.apache.org/maven2/;"
        u"https://repo1.maven.org/maven2/;https://maven.aliyun.com/repository/google;"
        u"https://maven.aliyun.com/repository/public;https://jitpack.io");
}

// Every call hands out the same static table, which keeps the entries themselves private to this
// source file.
const EDITING_PROP_ITEM* CPAGlobalSetting::Items() { return GlobalItems(); }

// Stores a new SDK path and tells the listener, but only if the text really differs. The template
// is defined here and not in the header, so it is instantiated for the two fields that SdkPathItem
// names; using it for another field from a different source file would fail to link.
template <CWString CPAGlobalSetting::*Field>
void CPAGlobalSetting::SetSdkPath(std::int32_t, const CPropValue& value) {
    // ToText may return a pointer into this local buffer, so text must not be kept after the
    // method returns.
    WCHAR buffer[CPropValue::kTextBufferUnits];
    const WCHAR* text = value.ToText(buffer);
    // Setting the same path again ends here, which spares a needless tool-path discovery. The
    // comparison is exact: a change of letter case or an added final separator counts as a new
    // path.
    if (wcscmp((this->*Field).GetText(), text) == 0) return;
    (this->*Field).Assign(text);
    // The call comes after Assign so that the listener already finds the new path in the field.
    // The pointer is null as long as nobody has registered.
    if (m_sdkPathListener) m_sdkPathListener->OnSdkPathChanged();
}

// The sizes are kept as a list, not as text, so this option needs its own getter and setter where
// the others bind a field directly. The getter has the list write itself out as text and puts that
// into the value.
void CPAGlobalSetting::GetPreviewSizes(std::int32_t, CPropValue& value, CTextPropertyTable*) const {
    CWString text;
    user_layout_preview_sizes.GetText(text);
    value.SetText(text.GetText());
}

// The counterpart of GetPreviewSizes: the list reads its entries back from the text, name, width
// and height separated by '|'.
void CPAGlobalSetting::SetPreviewSizes(std::int32_t, const CPropValue& value) {
    WCHAR buffer[CPropValue::kTextBufferUnits];
    // Unlike SetSdkPath, this neither compares with the old sizes nor tells the listener, because
    // no tool path depends on them.
    user_layout_preview_sizes.SetFromText(value.ToText(buffer));
}
