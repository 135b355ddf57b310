// The dialogs and desktop calls of the application's commands.
#include "ide/shell/app_command_ui.h"

#include <wx/app.h>

#include "base/system_shell.h"
#include "ide/dialogs/about_dialog.h"
#include "ide/dialogs/choose_sample_solution_dialog.h"
#include "ide/modules/module_uninstall_dialog.h"
#include "ide/packages/wx_package_prompter.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/new_item_commands.h"
#include "ide/shell/options_command.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution_view/solution_view.h"
#include "port/open_link.h"
#include "port/os_path.h"
#include "ui/file_dialogs.h"

namespace {
// Puts up the windows that application commands need and turns the outcome into a plain result,
// with false for a cancelled choice. Dialogs run modally over the main frame, which is fetched
// from the frame host at each call and not kept. Where a method calls into the frame itself, it
// first checks that there is one.
constexpr int kDebugOutputTab = 2;
}  // namespace

bool CAppCommandWindows::ChooseFiles(const WCHAR* filter, const WCHAR* folder, bool several,
                                     std::vector<std::u16string>& paths) {
    if (several) return ChooseFilesToOpen(m_frameHost.GetMainFrame(), filter, folder, paths);
    CWString path;
    // Cleared before asking, so a cancelled choice leaves no earlier paths behind.
    paths.clear();
    if (!ChooseFileToOpen(m_frameHost.GetMainFrame(), filter, folder, path)) return false;
    paths.emplace_back(path.GetText());
    return true;
}

bool CAppCommandWindows::ChooseSampleType(CWString& typeId) {
    CChooseSampleSolutionDialog dialog(m_host.GetProjectTypes(), m_frameHost.GetMainFrame());
    if (dialog.ShowModal() != wxID_OK) return false;
    typeId.Assign(dialog.GetResult());
    // OK with nothing picked counts as no choice, so true guarantees a type id.
    return !typeId.IsEmpty();
}

void CAppCommandWindows::ShowAbout() {
    CAboutDialog dialog(m_frameHost.GetMainFrame());
    dialog.ShowModal();
}

void CAppCommandWindows::ShowOptions() {
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // The cast gives null when the top window isn't the main frame, while top is still passed on
    // as a window.
    RunOptionsCommand(m_host, dynamic_cast<CMainFrame*>(top), top);
}

bool CAppCommandWindows::OpenFileWithDesktop(const WCHAR* path) { return OpenWithDesktop(ToOsPath(path)); }

bool CAppCommandWindows::OpenAddress(const WCHAR* address) { return OpenUrl(address); }

bool CAppCommandWindows::IsTreeSelectedAndFocused() {
    CMainFrame* frame = m_frameHost.GetMainFrame();
    CSolutionView* view = frame ? frame->GetSolutionView() : nullptr;
    // Focus is tested first; a selection in a tree without focus doesn't count.
    if (!view || !view->HasTreeFocus()) return false;
    wxArrayTreeItemIds selected;
    return view->GetTree().GetSelections(selected) > 0;
}

void CAppCommandWindows::ShowDebugOutput() {
    if (CMainFrame* frame = m_frameHost.GetMainFrame()) frame->ShowOutputTab(kDebugOutputTab);
}

bool CAppCommandWindows::ShowNewItemDialog(bool project) {
    CNewItemCommands& items = m_frameHost.NewItems();
    return project ? items.NewProject(nullptr) : items.NewDocument(nullptr);
}

void CAppCommandWindows::ShowModuleUninstall() {
    // Declared before the dialog that uses it, so it is destroyed after it.
    CWxPackagePrompter prompter(m_frameHost.GetMainFrame());
    CQComUninstallDialog dialog(m_frameHost.GetMainFrame(), m_host.GetProjectTypes(), prompter);
    dialog.ShowModal();
}
