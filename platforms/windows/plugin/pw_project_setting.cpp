// The Windows plug-in's per-project options: items, defaults and the static template object.
#include "platforms/windows/plugin/pw_project_setting.h"

namespace {

using P = CPWProjectTemplateSetting;
using Items = CFieldPropItems<P>;

// Editor kinds of the items: a file to open or to save and a folder, each stored relative to the
// project file's folder.
EDITING_PROP_ITEM OpenFile(EDITING_PROP_ITEM item) {
    // The item comes in by value, so the row built by Items::Text is copied, given another editor
    // kind and handed back for the table; key, caption and choices pass through unchanged. The
    // offset counts from kPropEditFileName, so it holds only while the numbering of the editor
    // kinds stays as it is. The four rows wrapped here also set choices to a file filter, such as
    // the one for *.ico.
    item.editorKind = kPropEditFileName + 2;
    return item;
}
EDITING_PROP_ITEM SaveFile(EDITING_PROP_ITEM item) {
    // Differs from OpenFile only in the offset, 3 instead of 2, because the two output file names
    // may name a file that does not exist yet. Those rows, out_file_name and dbg_out_file_name,
    // give no filter in choices.
    item.editorKind = kPropEditFileName + 3;
    return item;
}
EDITING_PROP_ITEM Folder(EDITING_PROP_ITEM item) {
    // Counts from the folder kind, not the file name kind, so its offset is unrelated to the two
    // above. Of the four rows wrapped here, lib_path and include_path are described as lists split
    // by commas or semicolons, while qcom_dll_interface_out_path and debug_working_dir name one
    // folder. Code that reads the first two must therefore split the text before treating it as a
    // path.
    item.editorKind = kPropEditFolder + 1;
    return item;
}

// One text serves all six command line rows, so a change here shows in each of them. It is a
// promise to the user that the build has to keep: the variable names must match those set for the
// command, and a non-zero exit code counts as failure. By its rule for "@", the text "@copy a b"
// runs as "cmd.exe /c copy a b", which is needed for commands built into the shell, such as copy.
// The compiler joins the pieces with nothing between them, so a space at a break must stand inside
// a piece.
constexpr WCHAR kCommandLineHelp[] =
    u"编译时所执行的命令行,为空表示无. 以\"@\"开头时替换为\"cmd.exe /c \"; "
    u"执行时的当前目录为项目文件所处目录,"
    u"返回非0退出码表示执行失败. 命令行中可以使用\"%环境变量名%\"引用以下环境变量: QUARR_PLT_TYPE, "
    u"QUARR_RES_TYPE, QUARR_DBG_TYPE, QUARR_MOD_LINK, QUARR_CRT_LINK, QUARR_APP_VER, QUARR_OUT_FILE, "
    u"QUARR_OUT_NAME, QUARR_PRJ_NAME, QUARR_OUT_DIR, QUARR_SOURCE_DIR, QUARR_LINK_DIR, QUARR_DBG_DIR, "
    u"QUARR_SLN_DIR, QUARR_PRJ_DIR, QUARR_SYS_DIR, QUARR_LINK(链接时为1,仅生成目标源代码时为0).";

// Used by predefine_macros only; the debug row has a short text of its own that points back to
// this option. The names listed must agree with what the build defines from the project's options.
// They are not exclusive: by this text a component DLL gets both _QUARR_DLL and _QUARR_COM_DLL, so
// source that tests for the plain DLL macro also matches component DLLs.
constexpr WCHAR kMacroHelp[] =
    u"编译时定义的预定义宏,之间使用逗号或分号分隔,宏值跟在等号后面. 编译时总是根据项目选项定义以下宏: "
    u"_QUARR_WIN_EXE(窗口程序), _QUARR_DLL(DLL或部件DLL), _QUARR_COM_DLL(部件DLL), "
    u"_QUARR_CONSOLE_EXE(控制台程序), _QUARR_X64, _QUARR_WIN32, _QUARR_DEBUG(调试版), "
    u"_QUARR_HIGH_DPI(自动高DPI缩放), _QUARR_CLLM_STATIC 和 _QUARR_CLLM_DYNAMIC(模块链接方式).";

// Rows follow the order of the groups, not the order of the members in the class: the component
// DLL members are declared right after result_type, but their rows stand near the end. This works
// because each row names its member in the template argument. A category is set only on the row
// that opens a group, at app_name, out_file_name, release_cmd_line_before_compile,
// qcom_interface_prg and debug_command_line; a row moved to the head of a group needs it too.
const EDITING_PROP_ITEM* ProjectItems() {
    // Choices are lists in one literal: "\0" ends each entry, and the literal's own terminator
    // closes the list. The 64-bit and 32-bit entries must stay two literals, because "\0" followed
    // directly by "32" would be read as the single octal escape "\032". The members hold numbers,
    // so the order of entries matters: the link mode starts at 0 and its first entry is the
    // default mode. By their descriptions, the last five debug rows fall back to the general
    // option when empty, but an empty debug command line means no command, not the release one.
    static const EDITING_PROP_ITEM items[] = {
        Items::Text<&P::app_name>({.key = u"app_name",
                                   .caption = u"程序名称",
                                   .description = u"所生成程序的产品名称,写入其版本资源.",
                                   .category = u"程序"}),
        Items::Text<&P::app_desc>(
            {.key = u"app_desc", .caption = u"描述", .description = u"所生成程序的描述,写入其版本资源."}),
        Items::Real<&P::version_number>({.key = u"version_number",
                                         .caption = u"主版本号",
                                         .description = u"主版本号,不小于0的小数,默认为1.0."}),
        Items::Real<&P::minor_version_number>({.key = u"minor_version_number",
                                               .caption = u"次版本号",
                                               .description = u"次版本号,不小于0的小数,默认为0.0."}),
        Items::Text<&P::version_name>({.key = u"version_name",
                                       .caption = u"版本名称",
                                       .description = u"展示给用户的版本文本,为空表示使用版本号."}),
        Items::Text<&P::author_name>(
            {.key = u"author_name", .caption = u"作者名称", .description = u"所生成程序的作者(版权所有者)."}),
        Items::Text<&P::legal_copy_right>(
            {.key = u"legal_copy_right", .caption = u"版权声明", .description = u"所生成程序的版权声明."}),
        OpenFile(Items::Text<&P::icon_file_name>(
            {.key = u"icon_file_name",
             .caption = u"图标",
             .description =
                 u"所生成程序的图标文件,相对于项目文件所处目录. 为空表示使用插件目录中的"
                 u"\"res\\default.ico\"(可执行程序)或\"res\\mini_default.ico\"(其它), \"@none\"表示无图标.",
             .choices = u"ICO文件(*.ico)|*.ico|\0"})),
        SaveFile(Items::Text<&P::out_file_name>(
            {.key = u"out_file_name",
             .caption = u"输出文件名",
             .description =
                 u"输出文件路径,相对于项目文件所处目录,以\"?\"开头时相对于链接输出目录; 为空表示使用默认"
                 u"输出文件名. 路径类选项中可以使用\"$(名称)\"引用系统环境变量或内置名称: p 目标平台, r "
                 u"结果类型, "
                 u"d 编译类型, pf 项目文件名, lm 模块链接方式, crt 运行时库链接方式, vs 所用VS版本, "
                 u"sp 解决方案目录, pp 项目目录, vp 系统目录, tdp 临时数据目录.",
             .category = u"编译"})),
        Items::Pick<&P::result_type>(
            {.key = u"result_type",
             .caption = u"编译结果类型",
             .description = u"所编译生成的结果文件类型.",
             .choices = u"窗口EXE可执行文件\0DLL动态链接库\0控制台EXE可执行文件\0部件DLL动态链接库\0"}),
        Items::Pick<&P::target_platform>({.key = u"target_platform",
                                          .caption = u"目标平台",
                                          .description = u"所编译程序的目标平台.",
                                          .choices = u"64位\0"
                                                     "32位\0"}),
        Items::Bool<&P::static_runtime_lib>(
            {.key = u"static_runtime_lib",
             .caption = u"使用静态C++运行时库",
             .description =
                 u"是否静态链接C++运行时库; 否则动态链接,所生成程序运行时需要对应的运行时库文件."}),
        Items::Bool<&P::auto_support_high_dpi>({.key = u"auto_support_high_dpi",
                                                .caption = u"自动支持高DPI缩放",
                                                .description = u"程序运行时是否按屏幕DPI自动缩放界面布局."}),
        Items::Pick<&P::quarr_class_lib_link_mode>(
            {.key = u"quarr_class_lib_link_mode",
             .caption = u"Quarr模块链接方式",
             .description =
                 u"默认表示由各模块自行决定; 动态或静态仅对支持该方式的模块有效, 静态方式还需要使用静态"
                 u"C++运行时库.",
             .choices = u"默认\0动态\0静态\0"}),
        Items::Bool<&P::multi_processor_compile>({.key = u"multi_processor_compile",
                                                  .caption = u"多核本地编译",
                                                  .description = u"编译时是否使用多个处理器核心."}),
        Items::Bool<&P::require_administrator>({.key = u"require_administrator",
                                                .caption = u"以管理员权限运行",
                                                .description = u"所生成的可执行程序是否请求管理员权限."}),
        OpenFile(Items::Text<&P::manifest_file_name>(
            {.key = u"manifest_file_name",
             .caption = u"清单文件",
             .description =
                 u"程序的清单文件,为空表示按目标平台使用插件目录中的\"res\\default-win32.manifest\"或"
                 u"\"res\\default-x64.manifest\".",
             .choices = u"清单文件(*.manifest;*.xml)|*.manifest;*.xml|\0"})),
        Folder(Items::Text<&P::lib_path>({.key = u"lib_path",
                                          .caption = u"附加库搜寻目录",
                                          .description =
                                              u"附加的库文件搜寻目录,之间使用逗号或分号分隔,相对于项目文件"
                                              u"所处目录."})),
        Folder(Items::Text<&P::include_path>({.key = u"include_path",
                                              .caption = u"附加头文件搜寻目录",
                                              .description =
                                                  u"附加的头文件搜寻目录,之间使用逗号或分号分隔,相对于项目"
                                                  u"文件所处目录."})),
        Items::Text<&P::predefine_macros>(
            {.key = u"predefine_macros", .caption = u"编译时预定义宏", .description = kMacroHelp}),
        Items::Text<&P::cpp_compile_params>(
            {.key = u"cpp_compile_params",
             .caption = u"附加CPP编译参数",
             .description = u"附加给C/C++编译器的命令行参数,其正确性由用户负责."}),
        Items::Text<&P::asm_compile_params>(
            {.key = u"asm_compile_params",
             .caption = u"附加汇编编译参数",
             .description =
                 u"附加给汇编器的命令行参数(用于\"@视窗.外部源文件\"引入的汇编源文件),其正确性由用户负责."}),
        Items::Text<&P::link_params>({.key = u"link_params",
                                      .caption = u"附加链接参数",
                                      .description = u"附加给链接器的命令行参数,其正确性由用户负责."}),
        OpenFile(Items::Text<&P::trans_lib>(
            {.key = u"trans_lib",
             .caption = u"翻译词库文件",
             .description = u"将程序名称翻译为目标语言名称的Unicode文本词库文件(格式见安装目录的"
                            u"\"data\\default_tlib.txt\"); 其中找不到的名称使用系统选项中的全局词库.",
             .choices = u"翻译词库文件(*.txt)|*.txt|\0"})),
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
        Items::Bool<&P::qcom_interface_prg>({.key = u"qcom_interface_prg",
                                             .caption = u"使用部件接口程序",
                                             .description = u"是否生成部件DLL的接口程序.",
                                             .category = u"部件DLL编译"}),
        Folder(Items::Text<&P::qcom_dll_interface_out_path>(
            {.key = u"qcom_dll_interface_out_path",
             .caption = u"部件DLL接口数据输出目录",
             .description = u"部件DLL接口数据的输出目录,为空表示输出目录的\"_interface\"子目录."})),
        Items::Text<&P::qcom_dll_rel_path>(
            {.key = u"qcom_dll_rel_path",
             .caption = u"部件DLL相对路径",
             .description = u"部件DLL相对于接口程序所处的子目录,为空表示同一目录."}),
        Items::Text<&P::qgrp_addi_source_files>(
            {.key = u"qgrp_addi_source_files",
             .caption = u"所生成模块附加源文件",
             .description = u"所生成模块的附加源文件,绝对路径被转换为相对于所生成\".qgrp\"文件的路径."}),
        Items::Bool<&P::AutoMakeQComInstallPackage>({.key = u"AutoMakeQComInstallPackage",
                                                     .caption = u"自动生成模块安装包",
                                                     .description = u"编译完成后是否自动生成模块安装包."}),
        OpenFile(
            Items::Text<&P::qcip_cert_file_name_param>({.key = u"qcip_cert_file_name_param",
                                                        .caption = u"部件DLL证书文件",
                                                        .description = u"写入所生成安装包参数文件的证书文件.",
                                                        .choices = u"Quarr证书文件(*.qcert)|*.qcert|\0"})),
        Items::Text<&P::qcip_password_param>({.key = u"qcip_password_param",
                                              .caption = u"部件DLL模块安装密码",
                                              .description = u"写入所生成安装包参数文件的安装密码."}),
        Items::Text<&P::debug_command_line>(
            {.key = u"debug_command_line",
             .caption = u"调试命令行",
             .description =
                 u"调试可执行程序时的命令行参数; 对于DLL, 为空表示由系统的DLL调试启动工具载入, 它会调用"
                 u"启动类中的\"_调试入口方法\"(如存在).",
             .category = u"调试"}),
        Folder(Items::Text<&P::debug_working_dir>({.key = u"debug_working_dir",
                                                   .caption = u"调试工作目录",
                                                   .description =
                                                       u"调试时的工作目录,相对于项目文件所处目录,为空表示"
                                                       u"该目录."})),
        SaveFile(Items::Text<&P::dbg_out_file_name>(
            {.key = u"dbg_out_file_name",
             .caption = u"调试版输出文件名",
             .description = u"调试版的输出文件路径,为空表示同\"输出文件名\"."})),
        Items::Text<&P::dbg_predefine_macros>(
            {.key = u"dbg_predefine_macros",
             .caption = u"调试版编译时预定义宏",
             .description = u"调试版的预定义宏,为空表示同\"编译时预定义宏\"."}),
        Items::Text<&P::dbg_cpp_compile_params>({.key = u"dbg_cpp_compile_params",
                                                 .caption = u"调试版附加CPP编译参数",
                                                 .description = u"为空表示同\"附加CPP编译参数\"."}),
        Items::Text<&P::dbg_asm_compile_params>({.key = u"dbg_asm_compile_params",
                                                 .caption = u"调试版附加汇编编译参数",
                                                 .description = u"为空表示同\"附加汇编编译参数\"."}),
        Items::Text<&P::dbg_link_params>({.key = u"dbg_link_params",
                                          .caption = u"调试版附加链接参数",
                                          .description = u"为空表示同\"附加链接参数\"."}),
        {},
    };
    // The array has static storage, so the pointer stays valid after the return and every caller
    // shares the same rows. The empty last item is the only sign of the end.
    return items;
}

}  // namespace

// Constructed while the library loads, from constants only, so it needs neither a toolkit nor an
// owner. What it holds after construction are the defaults for project options, so changing an
// initialiser in the class or the constructor changes what projects are made from.
CPWProjectTemplateSetting g_pwProjectTemplateSetting;

// Only these two texts start filled; the numbers take the header's initialisers and the other
// strings start empty. Empty is a meaningful value in many rows: by the descriptions, an empty
// version_name shows the version numbers, an empty icon_file_name takes an icon from the plug-in's
// folder, and an empty dbg_link_params follows link_params. Giving one of those strings a default
// here would switch that fallback off for projects made from the template.
CPWProjectTemplateSetting::CPWProjectTemplateSetting()
    : CFieldCatalogue(u"project", u"项目"), app_name(u"Quarr应用程序"), legal_copy_right(u"(C) 版权所有") {}

// Static, so the table can be had without an object. It only forwards, because ProjectItems sits
// in the unnamed namespace and cannot be called from other source files; this is the way in for
// them.
const EDITING_PROP_ITEM* CPWProjectTemplateSetting::Items() { return ProjectItems(); }
