// The Windows plug-in's commands: its tool bar with the target-platform choice, the IDE's debugger
// commands it serves, the rows it adds to the editor's context menu, running them, and the breakpoint
// and current-statement marks beside program statements.
#include <wx/dc.h>
#include <wx/imaglist.h>

#include "base/prg_element_kind.h"
#include "model/prg_element.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/install_vs2019_build_tool_dialog.h"
#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "platforms/windows/plugin/pw_com_package_dialog.h"
#include "platforms/windows/plugin/pw_message_box.h"
#include "plugin_api/com_query.h"
#include "port/file_system.h"
#include "port/os_path.h"
#include "port/process.h"
#include "port/text_codec.h"

namespace {

constexpr WCHAR kEditorLibraryId[] = u"tovik.plugin.ne.1";
constexpr std::int64_t kMenuTools = 7;
constexpr std::int64_t kMenuEdit = 1;
constexpr std::int64_t kMenuBuild = 4;
constexpr WCHAR kComViewerProgram[] = u"tools\\typelens_64";

constexpr CComCommandRecord kCommands[] = {
    {1, kEmptyText, kCommandFlagInMainMenu | kCommandFlagSeparatorBefore, u"安装VS 2019生成工具(&V)",
     u"安装\"Visual Studio 2019 生成工具\"到当前计算机系统", kMenuTools, kEmptyText, -1, 0, nullptr},
    {2, kEmptyText, kCommandFlagInMainMenu, u"COM接口封装器(&P)",
     u"启动 COM 接口封装器以自动生成指定 COM 接口的Quarr封装源代码", kMenuTools, kEmptyText, -1, 0, nullptr},
    {3, kEmptyText, kCommandFlagInMainMenu, u"COM接口查看器(&L)", u"启动 COM 接口查看器工具软件", kMenuTools,
     kEmptyText, -1, 0, nullptr},
    {4, kWinProjectTypeId, kCommandFlagInMainMenu | kCommandFlagNotWhileBuilding, u"编译更新界面插件(&C)",
     u"新建一个包含当前系统类库中所有界面模块的解决方案并自动填写其中的内容,然后启动一个系统实例对其进行编译,"
     u"编译成功完成后即生成了这些界面模块所对应的插件,这些插件被界面设计器用作即时展示设计效果时使用."
     u"当启动界面"
     u"设计器时会自动检查更新,一般情况下无需手动调用本功能.",
     kMenuTools, kEmptyText, -1, 0, nullptr},
    {5, kWinProjectTypeId, 0, u"界面布局设计器(&U)", u"打开视窗布局设计器设计当前窗口类的用户界面布局",
     kMenuEdit, kEmptyText, -1, kShortcutCtrl | 'U', nullptr},
    {kTargetPlatformCommand, kEmptyText, kCommandFlagOnToolbar | kCommandFlagNotWhileBuilding,
     u"选择编译目标平台",
     u"选择编译视窗项目时所使用的目标平台. 本选项如果设置为\"无\",将使用项目属性中的\"目标平台\"选项值,"
     u"否则使用本处所指定的值.",
     kMenuBuild, kEmptyText, -1, 0, u"目标平台: 无\0目标平台: 64位\0目标平台: 32位\0"},
    {0, kEmptyText, 0, kEmptyText, kEmptyText, 0, kEmptyText, -1, 0, nullptr},
};

constexpr CComToolbarRecord kToolbar{kCommands, 0, u"视窗项目工具条"};

// IDE commands 14 (toggle breakpoint), 15 (run to caret), 10 (variable viewer), 11 to 13 (steps) and
// 16 (go to call frame) for Windows projects; IDE command n runs as -(n + 1).
constexpr CCommandBinding kBindings[] = {
    {14, 1, kWinProjectTypeId}, {15, 3, kWinProjectTypeId}, {10, 2, kWinProjectTypeId},
    {11, 2, kWinProjectTypeId}, {12, 2, kWinProjectTypeId}, {13, 2, kWinProjectTypeId},
    {16, 2, kWinProjectTypeId}, {-1, 0, kEmptyText},
};

// The editor's context menu: the layout designer, a separator, toggling a breakpoint, the variable
// viewer and going to the call frame.
const CNEFunctionEntry kEditorFunctionRows[] = {
    {kWinLibraryId, nullptr, 5, kEmptyText},   {kWinLibraryId, nullptr, kFunctionSeparator, kEmptyText},
    {kWinLibraryId, nullptr, -15, kEmptyText}, {kWinLibraryId, nullptr, -11, kEmptyText},
    {kWinLibraryId, nullptr, -17, kEmptyText}, {kWinLibraryId, nullptr, 0, kEmptyText},
};

// What a command that waits for a later part of the plug-in says when it runs.
const WCHAR* UnavailableText(std::int64_t command) {
    switch (command) {
        case 4:
            return u"编译更新界面插件: 需要界面布局设计器,本版本尚未提供此功能.";
        default:
            return nullptr;
    }
}

bool IsOwnCommand(std::int64_t command) {
    return (command >= 1 && command <= 6) || (command <= -11 && command >= -17);
}

}  // namespace

bool IsBreakpointToggleClick(std::int64_t markId, int clickKind) {
    return clickKind == 0 && (markId == 0 || markId == kBreakpointMark);
}

const CComToolbarRecord* CPWComLibPlugin::GetToolbarInfo() { return &kToolbar; }

const CCommandBinding* CPWComLibPlugin::GetCommandBindings() { return kBindings; }

void CPWComLibPlugin::RegisterWithEditor() {
    m_editor =
        m_owner ? QueryComInterface<IComNEPluginPublic>(m_owner->FindPluginById(kEditorLibraryId)) : nullptr;
    if (!m_editor) return;
    m_editor->AddFunctionTable(kEditorFunctionRows, this);
    m_editor->AddElementMarkProcessor(this);
    m_editor->AddExpressionTipGetter(this);
}

BOOL CPWComLibPlugin::ExecuteCommand(std::int64_t command, CCommandState* state) {
    if (!IsOwnCommand(command)) return 0;
    if (state) {
        state->flags = IsAvailable(command, state) ? 0 : kCommandStateDisabled;
        return 1;
    }
    if (IsAvailable(command, nullptr)) RunCommand(command);
    return 1;
}

// Tools stay available during a build; the designer, the combo box and the debugger commands do not.
// The debugger's viewer and breakpoint commands answer with the state and act without one.
bool CPWComLibPlugin::IsAvailable(std::int64_t command, CCommandState* state) {
    const bool building = IsCompiling();
    switch (command) {
        case 1:
        case 2:
        case 3:
        case 4:
        case -16:
            return true;
        case 5:
            return false;  // the layout designer is not part of this build
        case 6:
            return !building;
        case -11:
            return !building && m_debugger.ShowVariableViewer(state);
        case -12:
        case -13:
        case -14:
            return !building && m_debugger.CanStep();
        case -15:
            return m_debugger.ToggleBreakpointAtCaret(state);
        case -17:
            return !building && m_debugger.CanGotoCallFrame();
        default:
            return false;
    }
}

void CPWComLibPlugin::RunCommand(std::int64_t command) {
    if (const WCHAR* text = UnavailableText(command)) {
        ReportUnavailable(text);
    } else if (command == 1) {
        CInstallVS2019BuildToolDialog(kEmptyText).ShowModal();
    } else if (command == 2) {
        RunComWrapper();
    } else if (command == 3) {
        StartComViewer();
    } else if (command == -16) {
        m_debugger.RunToCaret();
    }
}

void CPWComLibPlugin::ReportUnavailable(const WCHAR* text) {
    if (m_owner)
        m_owner->AddOutputMessage(nullptr, kEmptyText, kChannelMessages, kOutputInfo, text, 0, 0, 0,
                                  kEmptyText);
}

// The COM wrapper dialog; its manifest tool lies in the installation's bin\tools.
void CPWComLibPlugin::RunComWrapper() {
    WCHAR buffer[kIdePathUnits] = {};
    std::u16string root = m_owner ? m_owner->GetIdePath(kPathInstallRoot, buffer, this) : u"";
    if (!root.empty() && root.back() != u'\\') root += u'\\';
    RunComPackageDialog(m_owner, root, m_pluginFolder.GetText());
}

// The viewer is a program of its own in the data folder's tools, started from an argument list.
void CPWComLibPlugin::StartComViewer() {
    CWString path(m_pluginFolder.GetText());
    path.Append(kComViewerProgram);
    const std::string osPath = ToOsPath(path.GetText());
    const std::u16string shown = Utf8ToUtf16(osPath.data(), osPath.size());
    FileStatus status;
    if (!GetTargetStatus(osPath, status) || status.kind != FileKind::File) {
        ShowCatalogueMessageBox(m_owner, nullptr, kPwMsgFileNotFound, shown.c_str());
        return;
    }
    if (!StartDetachedProcess({osPath}))
        ShowCatalogueMessageBox(m_owner, nullptr, kPwMsgToolStartFailed, shown.c_str());
}

void CPWComLibPlugin::DrawElementMark(wxDC* dc, int x, int y, std::int64_t markId, CPrgElement* element) {
    if (!dc || (markId != kBreakpointMark && markId != kCurrentStatementMark)) return;
    if (wxImageList* images = GetMarkImages())
        images->Draw(markId == kBreakpointMark ? 0 : 1, *dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
}

void CPWComLibPlugin::OnElementMarkClicked(std::int64_t markId, wxWindow*, int, int, INEDocViewer* viewer,
                                           CPrgElement* element, int clickKind) {
    if (IsBreakpointToggleClick(markId, clickKind)) m_debugger.ToggleBreakpointOnElement(viewer, element);
}

std::uint64_t CPWComLibPlugin::GetElementMarkId(wxWindow*, int, int, CPrgElement* element) {
    return element && element->GetKind() == kPrgKindStatement ? kBreakpointMark : 0;
}
