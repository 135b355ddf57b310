// The module selection over the running IDE.
#include "ide/shell/module_commands.h"

#include "base/qcom_info.h"
#include "ide/modules/installed_modules.h"
#include "ide/modules/module_selection_dialog.h"
#include "ide/packages/wx_package_prompter.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/tree_operations.h"
#include "ide/solution/q_project.h"
#include "ide/solution_view/solution_view.h"

// Opens the module dialog for a project and, as the host passed to that dialog, answers what the
// module changes ask for. ShowModuleSelection clears m_changed before the modal loop,
// OnSolutionChanged sets it, and the value left when the loop ends is the result.
CModuleCommands::CModuleCommands(CIdeFrameHost& frameHost, CQuarrDevHost& host, CTreeOperations& tree)
    : m_frameHost(frameHost), m_host(host), m_tree(tree) {}

CModuleCommands::~CModuleCommands() = default;

bool CModuleCommands::ShowModuleSelection(CQFilter& project) {
    const CProjectTypeEntry* type = project.GetOwningProject() ? project.GetOwningProject()->GetTypeEntry() : nullptr;
    CWString classLib;
    const CQComInfoArray* installed = CInstalledModules::ForType(type, classLib);
    // Each dialog gets a fresh prompter on the current main frame, so a reference taken from
    // Prompter() earlier does not survive this line.
    m_prompter = std::make_unique<CWxPackagePrompter>(m_frameHost.GetMainFrame());
    m_changed = false;
    CPrgQComSetupDialog dialog(m_frameHost.GetMainFrame(), project, installed, classLib.GetText(), *this, &m_host);
    dialog.ShowModal();
    return m_changed;
}

IPackagePrompter& CModuleCommands::Prompter() {
    // Made on demand, since module changes may ask for it before a dialog was shown.
    if (!m_prompter) m_prompter = std::make_unique<CWxPackagePrompter>(m_frameHost.GetMainFrame());
    return *m_prompter;
}

bool CModuleCommands::RemoveSolutionNode(CQFilter& folder) { return m_tree.RemoveTreeItem(folder); }

void CModuleCommands::OnSolutionChanged() {
    m_changed = true;
    // The solution is marked modified even without a frame or solution view; only the rebuild
    // request needs them.
    m_host.Solution().SetModified(true);
    CMainFrame* frame = m_frameHost.GetMainFrame();
    if (frame && frame->GetSolutionView()) frame->GetSolutionView()->RequestRebuild(CSolutionView::kRebuild);
}

void CModuleCommands::SetStatusText(const WCHAR* text) { m_host.SetStateText(text); }
