// The IDE's answers to the solution pane's commands.
#include "ide/shell/pane_host.h"

#include "base/system_shell.h"
#include "ide/build/project_builder.h"
#include "ide/dialogs/modify_project_name_dialog.h"
#include "ide/dialogs/rename_project.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/modules/module_file_view.h"
#include "ide/settings/setting_dialog.h"
#include "ide/settings/setting_tree.h"
#include "ide/shell/app_commands.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/new_item_commands.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution/solution_host.h"
#include "port/wide_crt.h"
#include "ui/file_dialogs.h"
#include "ui/wx_convert.h"

namespace {

// Carries out the solution pane's requests by handing each to the part of the IDE that does the
// work: the builder, the open documents, the new-item and document tools, the module commands or a
// modal dialog. The object holds references to the frame host, the host, the messages and the
// builder, so these must outlive it. The main frame and the document list are fetched through the
// frame host at each call, because either may be absent. HasService says which services are on
// offer, and the two Run...Service methods each take some of them and ignore the rest.
constexpr int kReleaseConfiguration = 1;
constexpr int kDebugConfiguration = 0;

// The result keeps its trailing backslash: for "D:\a\x" the last one is at index 4, so 4 + 1 = 5
// characters are copied, "D:\a\". A path without a backslash gives an empty folder.
CWString FolderOf(const WCHAR* path) {
    CWString folder;
    const WCHAR* slash = wcsrchr(path, u'\\');
    if (slash) folder.AssignN(path, slash + 1 - path);
    return folder;
}

// The project rename through the dialog, owned by the main window.
class PaneRenameHost : public IProjectRenameHost {
public:
    PaneRenameHost(wxWindow* owner, CIdeFrameHost& frameHost) : m_owner(owner), m_frameHost(frameHost) {}
    wxWindow* GetDialogOwner() override { return m_owner; }
    int RunNameDialog(CModifyProjectNameDialog& dialog) override { return dialog.ShowModal(); }
    // The frame is asked for again because m_owner is only a wxWindow, which has no UpdateTitle;
    // without a frame there is no title to refresh.
    void OnProjectRenamed() override {
        if (CMainFrame* frame = m_frameHost.GetMainFrame()) frame->UpdateTitle(true);
    }

private:
    wxWindow* m_owner;
    CIdeFrameHost& m_frameHost;
};

}  // namespace

// m_modules is built by its initialiser in the class, which passes m_tree. Members are initialised
// in the order of their declaration, so m_tree must stay declared before m_modules.
CSolutionPaneHost::CSolutionPaneHost(CIdeFrameHost& frameHost, CQuarrDevHost& host, CAppMessages& messages,
                                     CProjectBuilder& builder)
    : m_frameHost(frameHost), m_host(host), m_messages(messages), m_builder(builder), m_tree(host, messages) {}

bool CSolutionPaneHost::IsEditingForbidden() { return m_host.IsEditingForbidden() != 0; }

int CSolutionPaneHost::GetBuildState() { return m_builder.GetState(); }

// True means that nothing stands in the way any more, which includes the cases where no document
// was open. False comes only from a document that did not close.
bool CSolutionPaneHost::CloseDocumentOf(CQDocFile& entry) {
    CAppDocuments* documents = m_frameHost.GetAppDocuments();
    if (!documents) return true;
    // The bound document is tried first. The search by path covers an entry that has no bound
    // document, or one whose bound document is not found among the open ones.
    CQuarrDevDoc* document = entry.GetBoundDoc() ? documents->FindDocumentOfComDoc(entry.GetBoundDoc()) : nullptr;
    if (!document) document = documents->FindOpenDocument(entry.GetPath());
    return !document || document->CloseDocument(false);
}

bool CSolutionPaneHost::ShowFileInFileManager(const WCHAR* path) { return ShowFileInExplorer(path); }

void CSolutionPaneHost::UpdateTitle() {
    if (CMainFrame* frame = m_frameHost.GetMainFrame()) frame->UpdateTitle(true);
}

// The result tells whether settings were applied, whichever way the dialog was closed; that is why
// the value of ShowModal is not used. The root item is given the table's address, so the table
// must live until the dialog ends.
bool CSolutionPaneHost::ShowSettingDialog(CEditingPropTable& table, const WCHAR* title, const WCHAR* baseFolder) {
    CSettingDataItem root(title, &table);
    CSettingDialog dialog(m_frameHost.GetMainFrame(), baseFolder, root, title, false, nullptr,
                          m_host.Folders().dataFolder.GetText());
    dialog.ShowModal();
    return dialog.IsApplied();
}

bool CSolutionPaneHost::ShowSolutionSettings() {
    CQSolution& solution = m_host.Solution();
    // A solution without a path or a name gets no dialog. The caller sees the same false as for a
    // dialog closed without applying.
    if (IsEmptyText(solution.GetPath()) || IsEmptyText(solution.GetName())) return false;
    CWString title;
    FormatIdeMessage(title, kMsgPropertiesTitle, solution.GetName());
    return ShowSettingDialog(solution.Settings(), title.GetText(), FolderOf(solution.GetPath()).GetText());
}

bool CSolutionPaneHost::ShowDocFileSettings(CQDocFile& entry) {
    bool isDocument = false;
    // isDocument is filled in by the search, so it may be tested only after the index. An entry
    // that is not in the solution tree, or is there as something other than a document, gets no
    // dialog.
    if (m_host.Solution().Root().FindObjectIndex(&entry, &isDocument) < 0 || !isDocument) return false;
    CWString title;
    FormatIdeMessage(title, kMsgPropertiesTitle, entry.GetPath());
    return ShowSettingDialog(entry.Settings(), title.GetText(), FolderOf(entry.GetPath()).GetText());
}

bool CSolutionPaneHost::BuildProject(CQProject& project, bool release) {
    return m_builder.BuildProject(project, release ? kReleaseConfiguration : kDebugConfiguration, false, false,
                                  true);
}

bool CSolutionPaneHost::BuildProjects(const std::vector<CQProject*>& projects, bool release) {
    return m_builder.BuildProjects(projects, release ? kReleaseConfiguration : kDebugConfiguration);
}

void CSolutionPaneHost::SetBuildThenDebug(CQProject& project) { m_builder.ContinueWithDebugger(project); }

void CSolutionPaneHost::RunProject(CQProject& project) { m_builder.BuildAndDebug(project); }

bool CSolutionPaneHost::RenameProject(CQProject& project) {
    PaneRenameHost host(m_frameHost.GetMainFrame(), m_frameHost);
    // Only a result of 1 counts as renamed. The window title is refreshed through OnProjectRenamed
    // during the call, not here.
    return RenameProjectAndFile(&project, host) == 1;
}

bool CSolutionPaneHost::ChooseProjectFile(const WCHAR* folder, CWString& path) {
    return ChooseFileToOpen(m_frameHost.GetMainFrame(), GetIdeMessageText(kMsgFilterSolutionFiles), folder, path);
}

// A service added here needs its branch too: new documents, new projects and module selection run
// in RunFilterService, component programs and format conversion in RunDocumentService.
// kExistingDocuments and kModuleReload are handled by neither of these two.
bool CSolutionPaneHost::HasService(Service service) {
    return service == Service::kNewDocument || service == Service::kExistingDocuments ||
           service == Service::kNewProject || service == Service::kModuleSelection ||
           service == Service::kModuleReload || service == Service::kComponentPrograms ||
           service == Service::kFormatConversion;
}

void CSolutionPaneHost::RunDocumentService(Service service, const std::vector<CQDocFile*>& documents,
                                           CQProject* project) {
    // Entries without a bound document, or whose bound document holds no object, are skipped
    // silently. With three entries chosen and one of them unbound, two objects are passed on; the
    // list may even be empty.
    std::vector<CComQDocument*> objects;
    for (CQDocFile* entry : documents)
        if (entry->GetBoundDoc() && entry->GetBoundDoc()->GetDocument())
            objects.push_back(entry->GetBoundDoc()->GetDocument());
    if (service == Service::kComponentPrograms)
        m_frameHost.DocTools().ChooseAndMakeComponentPrograms(objects, project);
    else if (service == Service::kFormatConversion)
        m_frameHost.DocTools().ConvertProgramFilesFormat(objects);
}

// The dialog opens again in the project's class-library folder as often as its button asks for it.
bool CSolutionPaneHost::ChooseExistingFiles(CQFilter& filter, const WCHAR* folder, std::vector<std::u16string>& paths) {
    const std::u16string filterText = BuildOpenFilter(m_host.GetDocManagers(), true);
    const CQProject* project = filter.GetOwningProject();
    CWString classLib;
    // A filter outside a project, or a project without a type entry, passes null here. The folder
    // is fetched once, before the loop, since the project cannot change between rounds.
    GetTypeClassLibFolder(project ? project->GetTypeEntry() : nullptr, classLib);
    CWString start(folder);
    for (;;) {
        // Each round needs a new dialog because the start folder is a constructor argument. The
        // caller's folder counts for the first round only.
        CQComViewDialog dialog(m_frameHost.GetMainFrame(), filterText.c_str(), start.GetText());
        dialog.SetTitle(ToWxString(GetIdeMessageText(kMsgExistingFilesTitle)));
        if (dialog.ShowModal() == wxID_OK) {
            paths = dialog.GetPaths();
            return true;
        }
        // Closing without OK ends the loop unless the class-library button was used. paths is
        // written only on OK, so a cancelled choice leaves the caller's list as it was.
        if (!dialog.IsClassLibFolderAsked()) return false;
        start.Assign(classLib.GetText());
    }
}

// False stands both for a service that is not handled here and for a handled one that reports
// failure.
bool CSolutionPaneHost::RunFilterService(Service service, CQFilter& filter) {
    if (service == Service::kNewDocument) return m_frameHost.NewItems().NewDocument(&filter);
    if (service == Service::kNewProject) return m_frameHost.NewItems().NewProject(&filter);
    if (service == Service::kModuleSelection) return m_modules.ShowModuleSelection(filter);
    return false;
}
