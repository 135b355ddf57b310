// What the application gives its main window.
#include "ide/shell/ide_frame_host.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include "base/text_search.h"
#include "ide/bookmarks/bookmark_commands.h"
#include "ide/build/project_builder.h"
#include "ide/documents/app_documents.h"
#include "ide/find/find_dialog.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/frame_menus.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/package_commands.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/solution_session.h"
#include "ide/welcome/welcome_page.h"
#include "port/os_path.h"
#include "port/wide_crt.h"
#include "ui/resource_images.h"

namespace {
// The IDE's own image strip of the solution tree.
constexpr int kSolutionIconStrip = 320;
}  // namespace

CIdeFrameHost::CIdeFrameHost(CQuarrDevHost& host, CAppMessages& messages, CProjectBuilder& builder)
    : m_host(host), m_messages(messages), m_builder(builder) {}

bool CIdeFrameHost::IsBuilding() { return m_builder.IsBuilding(); }

void CIdeFrameHost::CollectPluginCommands() { m_commands.Collect(GetLibraryComponents(), *this); }

// A modal dialog of the program is in front.
bool CIdeFrameHost::IsDialogActive() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = wxDynamicCast(window, wxDialog);
        if (dialog && dialog->IsModal()) return true;
    }
    return false;
}

std::vector<CComObject*> CIdeFrameHost::GetLibraryComponents() {
    std::vector<CComObject*> components;
    for (std::int64_t i = 0; i < m_host.GetPluginCount(); ++i) components.push_back(m_host.GetPluginAt(i));
    return components;
}

IUIWindowColorProvider* CIdeFrameHost::GetWindowColours() { return &m_host; }

// A library's images are in its data folder, the IDE's own in the data folder of the installation.
wxBitmap CIdeFrameHost::LoadResourceBitmap(CComObject* component, std::int64_t id) {
    CWString folder;
    if (component) {
        CWString library;
        if (!m_host.GetPluginPath(component, library) || !MakePluginFolder(library.GetText(), folder))
            return {};
    } else {
        folder.Assign(m_host.Folders().dataFolder.GetText());
    }
    return LoadResourceImage(ToOsPath(folder.GetText()), id);
}

CQSolution& CIdeFrameHost::GetSolution() { return m_host.Solution(); }

wxBitmap CIdeFrameHost::GetSolutionIconStrip() {
    if (const wxBitmap* shared = m_host.GetSharedIconBitmap(0)) return *shared;
    return LoadResourceBitmap(nullptr, kSolutionIconStrip);
}

bool CIdeFrameHost::GetToolbarBitmapSize(CComObject* component, std::int64_t bitmapId, int& width,
                                         int& height) {
    const wxBitmap bitmap = LoadResourceBitmap(component, bitmapId);
    if (!bitmap.IsOk()) return false;
    width = bitmap.GetWidth();
    height = bitmap.GetHeight();
    return true;
}

// The application's own commands, then the documents' bookmark commands and the repeated search.
bool CIdeFrameHost::DispatchCommand(int id, CCommandState* state) {
    if (m_appCommands.Dispatch(id, state)) return true;
    if (m_appCommands.LeavesCommandToTree(id)) return false;
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (m_documents && RunBookmarkCommand(*m_documents, id, state, top)) return true;
    // The find bar's window is made when it is first used: its state needs none.
    if ((id == kCmdFindPrevious || id == kCmdFindNext) && m_frame && m_frame->HasFindDialog()) {
        if (CMFindDialog* find = state ? m_frame->GetFindDialog() : m_frame->ProvideFindDialog())
            find->Form().RepeatLastSearch(id == kCmdFindNext, state);
        else if (state && m_documents && IsEmptyText(GetActiveLastFindText(*m_documents)))
            state->flags |= kCommandStateDisabled;
        return true;
    }
    return false;
}

std::u16string CIdeFrameHost::GetUnloadBlockReason() {
    const WCHAR* reason = m_host.Libraries().GetUnloadBlockReason();
    return reason ? reason : u"";
}

void CIdeFrameHost::ShowErrorBox(const WCHAR* text) {
    m_messages.ShowMessageBox(text, GetIdeMessageText(kMsgCaptionError), wxICON_ERROR);
}

int CIdeFrameHost::GetInstanceNumber() { return m_host.GetInstanceNumber(); }

// A solution opens in place of the open one, a package installs or opens its maker, every other file
// opens as a document.
bool CIdeFrameHost::OpenHandedOverDocument(const WCHAR* path) {
    if (EndsWithNoCase(path, u".qsln") || EndsWithNoCase(path, u".qprj"))
        return m_session && m_session->OpenProjectOrSolutionFile(path);
    if (OpenPackageFile(m_host, path, wxTheApp ? wxTheApp->GetTopWindow() : nullptr)) return true;
    return m_documents && m_documents->OpenDocumentPath(nullptr, path, false, nullptr, true);
}

bool CIdeFrameHost::GotoSampleElement(const WCHAR* reference) {
    return m_session && m_session->GotoSampleElement(reference);
}

void CIdeFrameHost::SetDocumentServices(CAppDocuments* documents, CSolutionSession* session,
                                        CScratchSurface* scratch) {
    m_documents = documents;
    m_session = session;
    m_scratch = scratch;
    m_paneHost.TreeOperations().SetDocuments(documents);
    m_appCommands.SetServices(session, documents, &m_paneHost.TreeOperations());
    m_appCommands.SetDocTools(&m_docTools);
}

void CIdeFrameHost::SetMainFrame(CMainFrame* frame) {
    m_frame = frame;
    m_docTools.SetParent(frame);
}

IFrameDocumentSource& CIdeFrameHost::GetDocuments() {
    if (m_documents) return *m_documents;
    return *this;
}

// After a command-line build the exit closes the solution unattended, and its result sets the exit code.
bool CIdeFrameHost::CloseSolution() {
    return m_closingAfterBuild || !m_session || m_session->CloseSolution(false);
}

std::vector<std::u16string> CIdeFrameHost::GetRecentPaths(bool solutions) {
    if (!m_documents) return {};
    return solutions ? m_documents->Recent().Solutions() : m_documents->Recent().Files();
}

const WCHAR* CIdeFrameHost::GetInputMethodName() { return m_host.GetInputMethodName(); }

bool CIdeFrameHost::CanShowWelcomePage() { return m_welcome && m_welcome->CanShow(); }

void CIdeFrameHost::ShowWelcomePage() {
    if (m_welcome) m_welcome->Show();
}
