// The new-item dialogs over the running IDE.
#include "ide/shell/new_item_commands.h"

#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/new_items/new_doc_dialog.h"
#include "ide/new_items/new_project_dialog.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution_view/solution_view.h"

namespace {

// Runs the new-project and new-document dialogs and answers their questions by passing each one on
// to the frame host, the IDE host or the open documents. Both dialogs get the command object as
// their host and a loader that fetches component bitmaps through the frame host. The main frame
// and the document list may be null, so answers that need them fall back to false, null or no
// action.
ResourceBitmapLoader MakeLoader(CIdeFrameHost& frameHost) {
    // The frame host is captured by reference, so the loader must not outlive it; the dialogs that
    // take it are locals of the two commands.
    return [&frameHost](CComObject* component, std::int64_t id) { return frameHost.LoadResourceBitmap(component, id); };
}

}  // namespace

bool CNewItemCommands::NewProject(CQFilter* target) {
    CNewProjectDialog dialog(GetDialogOwner(), m_host.GetProjectTypes(), *this, target, MakeLoader(m_frameHost));
    // OK alone is not success here: the dialog must also hold a project.
    return dialog.ShowModal() == wxID_OK && dialog.GetProject();
}

bool CNewItemCommands::NewDocument(CQFilter* target) {
    CNewDocFileDialog dialog(GetDialogOwner(), m_host.GetDocManagers(), *this, target, MakeLoader(m_frameHost));
    return dialog.ShowModal() == wxID_OK;
}

CQSolution& CNewItemCommands::Solution() { return m_host.Solution(); }

const WCHAR* CNewItemCommands::GetProgramFolder() { return m_host.Folders().programFolder.GetText(); }

const WCHAR* CNewItemCommands::GetPluginsFolder() { return m_host.Folders().pluginsFolder.GetText(); }

bool CNewItemCommands::CloseSolution() { return m_frameHost.CloseSolution(); }

void CNewItemCommands::RequestSolutionRefresh(int level) {
    CMainFrame* frame = m_frameHost.GetMainFrame();
    if (frame && frame->GetSolutionView()) frame->GetSolutionView()->RequestRebuild(level);
}

bool CNewItemCommands::OpenDocument(CQProject* project, const WCHAR* path) {
    CAppDocuments* documents = m_frameHost.GetAppDocuments();
    // Without a document list this reports failure, the same answer as a document that did not
    // open.
    return documents && documents->OpenDocumentPath(project, path, false, nullptr, false);
}

bool CNewItemCommands::IsDocumentOpen(const WCHAR* path) {
    CAppDocuments* documents = m_frameHost.GetAppDocuments();
    return documents && documents->FindOpenDocument(path);
}

CQProject* CNewItemCommands::GetActiveDocumentProject() {
    CAppDocuments* documents = m_frameHost.GetAppDocuments();
    CQuarrDevDoc* active = documents ? documents->GetActivePluginDocument() : nullptr;
    // Null stands both for no active plug-in document and for one that belongs to no project.
    return active ? active->GetDocProject() : nullptr;
}

void CNewItemCommands::AddRecentSolution(const WCHAR* path) {
    if (CAppDocuments* documents = m_frameHost.GetAppDocuments()) documents->Recent().AddSolution(path);
}

wxWindow* CNewItemCommands::GetDialogOwner() { return m_frameHost.GetMainFrame(); }

void CNewItemCommands::NotifyWizardFilesOpened() { m_frameHost.PostFrameUpdate(); }
