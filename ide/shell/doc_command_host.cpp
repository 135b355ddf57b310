// What the document-window commands need of the IDE on a display.
#include "ide/shell/doc_command_host.h"

#include <wx/clipbrd.h>
#include <wx/filedlg.h>

#include "base/system_shell.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/frame_menus.h"
#include "ide/shell/ide_frame_host.h"
#include "ide/shell/main_frame.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/shell/state_bar.h"
#include "port/os_path.h"
#include "port/wide_crt.h"
#include "ui/wx_convert.h"

// Answers the document commands by passing each request to the object that holds the state: the
// frame host for the documents, the main window and the document tools, the IDE host for the
// solution and the editing test, the message object for the busy test. Nothing is cached here, so
// each call sees the present state. Where the application's documents or the main window are null,
// a lookup gives null, a save gives false and a status text is dropped.
bool CDocCommandHost::SaveFileWithBackup(CComQDocument& document, const WCHAR* path) {
    CAppDocuments* documents = m_frameHost.GetAppDocuments();
    return documents && documents->SaveDocumentFile(document, path, false, false);
}

// The filter's "text|pattern|" pairs are the dialog's wildcard; the proposed path gives the name, the
// folder the place to start (the proposed path's own folder without one).
bool CDocCommandHost::ChooseSaveAsPath(const WCHAR* filter, const WCHAR* proposed, const WCHAR* folder,
                                       CWString& path) {
    std::u16string wildcard(filter ? filter : u"");
    // The pairs end in a bar, as in "Text|*.txt|", while the toolkit's wildcard has bars only
    // between its parts; one closing bar is cut.
    if (!wildcard.empty() && wildcard.back() == u'|') wildcard.pop_back();
    // The last backslash splits the proposal: "C:\a\b.txt" starts in "C:\a" with the name "b.txt".
    // Without a backslash the whole proposal is the name.
    const WCHAR* slash = proposed ? wcsrchr(proposed, u'\\') : nullptr;
    CWString start(folder ? folder : u"");
    if (start.IsEmpty() && slash) start.AssignN(proposed, slash - proposed);
    wxFileDialog dialog(m_frameHost.GetMainFrame(), wxEmptyString, wxString::FromUTF8(ToOsPath(start.GetText())),
                        ToWxString(slash ? slash + 1 : proposed ? proposed : u""), ToWxString(wildcard.c_str()),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // On cancel the caller's path keeps its old text.
    if (dialog.ShowModal() != wxID_OK) return false;
    path.Assign(FromOsPath(dialog.GetPath().ToStdString(wxConvUTF8)).c_str());
    return true;
}

ICommandDocument* CDocCommandHost::FindOpenDocument(const WCHAR* path) {
    CAppDocuments* documents = m_frameHost.GetAppDocuments();
    CQuarrDevDoc* document = documents ? documents->FindOpenDocument(path) : nullptr;
    return document ? &document->CommandDocument() : nullptr;
}

ICommandDocument* CDocCommandHost::OpenDocumentPath(const WCHAR* path) {
    CAppDocuments* documents = m_frameHost.GetAppDocuments();
    CQuarrDevDoc* document = documents ? documents->OpenDocumentPath(nullptr, path, false, nullptr, true) : nullptr;
    return document ? &document->CommandDocument() : nullptr;
}

void CDocCommandHost::SetStatusText(const WCHAR* text) {
    CMainFrame* frame = m_frameHost.GetMainFrame();
    if (frame && frame->GetStateBar()) frame->GetStateBar()->SetStateText(text);
}

bool CDocCommandHost::IsEditingForbidden() { return m_host.IsEditingForbidden() != 0; }

bool CDocCommandHost::IsBusyBuildingOrDebugging() { return m_messages.IsBusyBuildingOrDebugging(false); }

CQSolution* CDocCommandHost::GetOpenSolution() {
    // The host's solution object is there even when no solution is open; an empty path is what
    // tells the two apart.
    return IsEmptyText(m_host.Solution().GetPath()) ? nullptr : &m_host.Solution();
}

CSolutionView* CDocCommandHost::ShowSolutionPane() {
    CMainFrame* frame = m_frameHost.GetMainFrame();
    if (!frame) return nullptr;
    frame->ShowLeftPage(kPaneSolution, true);
    return frame->GetSolutionView();
}

bool CDocCommandHost::CopyTextToClipboard(const WCHAR* text) {
    wxClipboardLocker locker;
    // The locker holds the clipboard open until the return. When it could not be opened, no data
    // object is made; otherwise the clipboard takes ownership of the new object, so it is not
    // deleted here.
    return !!locker && wxTheClipboard->SetData(new wxTextDataObject(ToWxString(text)));
}

// The leading :: reaches the global function; without it the method would call itself without end.
bool CDocCommandHost::ShowFileInExplorer(const WCHAR* path) { return ::ShowFileInExplorer(path); }

bool CDocCommandHost::MakeComponentProgram(CComQDocument& document) {
    return m_frameHost.DocTools().MakeComponentProgram(document);
}
