// The server plug-in's per-project options: items and the static template object.
#include "platforms/server/ps_project_setting.h"

#include "platforms/server/out_type_dialog.h"
#include "platforms/server/ps_com_lib_plugin.h"
#include "platforms/server/ps_global_setting.h"

namespace {

// The help text of the six compile-time command lines.
constexpr WCHAR kCommandLineHelp[] =
    u"编译时所执行的命令行,为空表示无. 以\"@\"开头的命令行交由系统命令解释器(/bin/sh "
    u"-c)执行,以便使用控制台命令; "
    u"其它命令行按参数拆分后直接执行,不经过命令解释器. 执行时的当前目录为项目文件所处目录. "
    u"多个命令需使用脚本文件或\"@命令行1 && 命令行2\"的形式. 命令行返回非0退出码表示执行失败.\r\n"
    u"命令行中可以使用\"%名称%\"格式的环境变量引用,编译器定义了以下变量: "
    u"QUARR_DBG_TYPE(\"debug\"或\"release\"), "
    u"QUARR_OUT_FILE, QUARR_OUT_NAME, QUARR_PRJ_NAME, QUARR_OUT_DIR, QUARR_SOURCE_DIR, QUARR_LINK_DIR, "
    u"QUARR_DBG_DIR, QUARR_SLN_DIR, QUARR_PRJ_DIR, QUARR_SYS_DIR 及 QUARR_LINK(链接生成结果文件时为1,"
    u"仅生成源代码时为0); 其中的目录名称末尾不带路径分隔符.";

// Every row is a text, which is what lets FieldOf answer all ids from one array. A category is
// given only on the first row of each run (编译, 编译时命令行, 调试), so take care to keep it there when
// rows are added or moved. The two rows that set editorKind store the kPropEdit value plus one.
// The choices text ends in an explicit \0 besides the literal's own, so the list closes with two
// zeros. By their help texts, the debug macros and compile parameters fall back to the general
// ones when left empty. The empty last row ends the table.
const EDITING_PROP_ITEM kPSProjectItems[] = {
    PropItem({.arg = CPSProjectTemplateSetting::kReqGoSdkVer,
              .key = u"req_go_sdk_ver",
              .caption = u"编译需求GO版本",
              .description = u"指定本项目编译时所需求的GO SDK最低版本号,为空表示使用当前的GO SDK.",
              .valueKind = kPropItemText,
              .editorKind = kPropEditPickText + 1,  // a text with suggestions
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem),
              .choices = u"1.21.0\0",
              .category = u"编译"}),
    PropItem(
        {.arg = CPSProjectTemplateSetting::kOutTypes,
         .key = u"out_types",
         .caption = u"编译输出类型",
         .description = u"指定交叉编译时的输出类型,每一项为\"操作系统 / CPU架构 / "
                        u"CPU特性\"(CPU特性及其分隔符可以省略),多项之间使用\";\"分隔. 为空表示本机的类型.",
         .valueKind = kPropItemText,
         .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
         .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem),
         .editButton = MakePropEditButton(&CPSProjectTemplateSetting::EditOutputTypes)}),
    PropItem(
        {.arg = CPSProjectTemplateSetting::kOutFileName,
         .key = u"out_file_name",
         .caption = u"输出文件名",
         .description = u"指定默认输出类型的结果文件路径及名称,相对于项目文件所处目录;以\"?"
                        u"\"开头时相对于链接输出目录,以\"*\"开头时相对于本插件数据目录. 为空表示默认名称.",
         .valueKind = kPropItemText,
         .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
         .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem({.arg = CPSProjectTemplateSetting::kPredefineMacros,
              .key = u"predefine_macros",
              .caption = u"编译时预定义宏",
              .description = u"指定编译条件所使用的预定义宏,多个之间使用\",\"或\";\"分隔,可以使用\"名称="
                             u"值\"的形式提供值. 系统在调试版编译时还会定义\"_QUARR_DEBUG\".",
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem({.arg = CPSProjectTemplateSetting::kAddiCompileParams,
              .key = u"addi_compile_params",
              .caption = u"附加编译参数",
              .description = u"提供给GO编译器的附加命令行参数.",
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem(
        {.arg = CPSProjectTemplateSetting::kGoModulePath,
         .key = u"go_module_path",
         .caption = u"GO模块路径",
         .description =
             u"指定本项目的GO模块路径,为空表示使用默认的用户模块路径. "
             u"模块路径由一个或多个以\"/"
             u"\"分隔的元素组成,每个元素由字母、数字及\"-\"、\".\"、\"_\"、\"~\"组成,不能以\".\"开头或结尾.",
         .valueKind = kPropItemText,
         .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
         .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem({.arg = CPSProjectTemplateSetting::kReleaseCmdLineBeforeCompile,
              .key = u"release_cmd_line_before_compile",
              .caption = u"编译发布版前命令行",
              .description = kCommandLineHelp,
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem),
              .category = u"编译时命令行"}),
    PropItem({.arg = CPSProjectTemplateSetting::kReleaseCmdLineAfterGenSource,
              .key = u"release_cmd_line_after_gen_source",
              .caption = u"生成发布版目标源代码后命令行",
              .description = kCommandLineHelp,
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem({.arg = CPSProjectTemplateSetting::kReleaseCmdLineAfterLink,
              .key = u"release_cmd_line_after_link",
              .caption = u"链接生成发布版结果文件后命令行",
              .description = kCommandLineHelp,
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem({.arg = CPSProjectTemplateSetting::kDbgCmdLineBeforeCompile,
              .key = u"dbg_cmd_line_before_compile",
              .caption = u"编译调试版前命令行",
              .description = kCommandLineHelp,
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem({.arg = CPSProjectTemplateSetting::kDbgCmdLineAfterGenSource,
              .key = u"dbg_cmd_line_after_gen_source",
              .caption = u"生成调试版目标源代码后命令行",
              .description = kCommandLineHelp,
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem({.arg = CPSProjectTemplateSetting::kDbgCmdLineAfterLink,
              .key = u"dbg_cmd_line_after_link",
              .caption = u"链接生成调试版结果文件后命令行",
              .description = kCommandLineHelp,
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem(
        {.arg = CPSProjectTemplateSetting::kDebugCommandLine,
         .key = u"debug_command_line",
         .caption = u"调试命令行",
         .description = u"调试结果文件时所使用的命令行: 结果文件为可执行文件时仅为其参数,否则为完整的命令行.",
         .valueKind = kPropItemText,
         .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
         .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem),
         .category = u"调试"}),
    PropItem({.arg = CPSProjectTemplateSetting::kDbgWorkingDir,
              .key = u"dbg_working_dir",
              .caption = u"调试工作目录",
              .description = u"被调试程序的工作目录,相对于项目文件所处目录;为空表示项目文件所处目录.",
              .valueKind = kPropItemText,
              .editorKind = kPropEditFolder + 1,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem({.arg = CPSProjectTemplateSetting::kDbgPredefineMacros,
              .key = u"dbg_predefine_macros",
              .caption = u"调试版编译时预定义宏",
              .description = u"调试版编译时所使用的预定义宏,为空表示使用\"编译时预定义宏\"的值.",
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    PropItem({.arg = CPSProjectTemplateSetting::kDbgAddiCompileParams,
              .key = u"dbg_addi_compile_params",
              .caption = u"调试版附加编译参数",
              .description = u"调试版编译时提供给GO编译器的附加命令行参数,为空表示使用\"附加编译参数\"的值.",
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CPSProjectTemplateSetting::GetItem),
              .setter = MakePropSetter(&CPSProjectTemplateSetting::SetItem)}),
    {},
};

}  // namespace

// Placed below the table so that any rows needing start-up code are initialised before it. The
// object g_psGlobalSetting belongs to another file, whose start-up order against this one is not
// fixed; here it is read only when the output type dialog is opened, not while this object is
// built.
CPSProjectTemplateSetting g_psProjectTemplateSetting;

// Only literals are passed on, so nothing here depends on other static objects being ready. The
// first text is the plain name "project", the second its Chinese form.
CPSProjectTemplateSetting::CPSProjectTemplateSetting() : CPSCatalogue(u"project", u"项目") {}

// The table is shared and constant, and its length is not handed out: a reader finds the end by
// the empty row. The rows carry no values, which live in the values array of each object.
const EDITING_PROP_ITEM* CPSProjectTemplateSetting::Items() { return kPSProjectItems; }

// Unlike a switch over named members, the id itself is the index into values. The ids used in the
// table must therefore be distinct and lie from 0 to kItemCount - 1; two rows with the same id
// would share one text. A new option needs its id inside that range, with kItemCount raised to
// match, but no change here.
CPSSettingTable::Field CPSProjectTemplateSetting::FieldOf(std::int32_t arg) {
    // Both ends are checked because arg is signed: -1 and kItemCount itself are refused, while 0
    // is a valid index. A refused id gets an empty Field, so no address outside the array is ever
    // formed.
    if (arg < 0 || arg >= kItemCount) return {};
    // The address points into this object, so it must not be kept beyond the object's life. Only
    // text is set, which matches the kPropItemText of every row.
    return {.text = &values[arg]};
}

// Reached through the edit button of the out_types row, the only row that has one. The id goes
// unnamed because a single option uses this handler; if another row were to share it, the id would
// have to be looked at. The answer is true only when the user closes the dialog with OK, and false
// for every other way of closing it.
bool CPSProjectTemplateSetting::EditOutputTypes(std::int32_t, CWString& text, wxWindow* owner) {
    // The dialog is given the caller's text to work on. The SDK path is read from the global
    // options at each opening, so a path changed there is picked up the next time the button is
    // pressed.
    COutTypeDialog dialog(text, owner, ServerPlugin().GetPluginFolder(), g_psGlobalSetting.go_sdk_path.GetText());
    // ShowModal returns only after the dialog is closed, so a dialog on the stack lives long
    // enough, and it is destroyed on return.
    return dialog.ShowModal() == wxID_OK;
}
