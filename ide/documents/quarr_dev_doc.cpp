// A plug-in document in a window.
#include "ide/documents/quarr_dev_doc.h"

#include <wx/window.h>

#include <algorithm>

#include "ide/documents/app_documents.h"
#include "ide/documents/doc_view_helper.h"
#include "ide/documents/document_host.h"
#include "ide/shell/app_messages.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_project.h"
#include "plugin_api/com_q_document.h"
#include "port/wide_crt.h"

namespace {
constexpr int kDocKindComponent = 2;
}  // namespace

CQuarrDevDoc::CQuarrDevDoc(CAppDocuments& app, CQProject* project, CQuarrComDoc* entry)
    : m_app(app), m_project(project), m_entry(entry) {
    // The window holds a reference and counts itself as open on the entry; ReleaseEntry undoes
    // both. The entry must not be null.
    m_entry->AddRef();
    m_entry->SetOpenCount(m_entry->GetOpenCount() + 1);
}

CQuarrDevDoc::~CQuarrDevDoc() {
    // The loop runs over the list itself, so DetachDocument must not call RemoveViewHelper. The
    // same holds for ReleaseViewer in CloseDocument.
    for (CQuarrDevDocViewHelper* helper : m_helpers) helper->DetachDocument();
    ReleaseEntry();
}

void CQuarrDevDoc::ReleaseEntry() {
    // Both CloseDocument and the destructor come here; the null entry makes the second call do
    // nothing.
    if (!m_entry) return;
    // The count is lowered before Release, because the entry may be gone after it. It stops at 0.
    m_entry->SetOpenCount(std::max<std::int64_t>(0, m_entry->GetOpenCount() - 1));
    m_entry->Release();
    m_entry = nullptr;
}

// Null once the entry is released, so methods that use the document must check it even on an
// existing window.
CComQDocument* CQuarrDevDoc::GetPluginDocument() const { return m_entry ? m_entry->GetDocument() : nullptr; }

const WCHAR* CQuarrDevDoc::GetPathText() const { return m_entry ? m_entry->GetPath() : u""; }

int CQuarrDevDoc::GetTypeRowKind() {
    CComQDocument* document = GetPluginDocument();
    const CQDocTypeRow* row = document ? document->GetDocTypeRow() : nullptr;
    return row ? static_cast<int>(row->kind) : 0;
}

std::u16string CQuarrDevDoc::GetProjectName() { return m_project ? m_project->GetName() : u""; }

// The viewer's tag is the caret's line as the document shows it; what the viewer calls its caret line
// number is the caret's character position + 1, the column.
std::int64_t CQuarrDevDoc::GetCaretLine() {
    CComQDocViewer* viewer = GetEditorViewer();
    // The tag is unsigned. Capping it at INT64_MAX keeps a huge value from turning negative in the
    // signed result.
    return viewer ? std::int64_t(std::min<std::uint64_t>(viewer->GetViewTag(), INT64_MAX)) : 0;
}

std::int64_t CQuarrDevDoc::GetCaretColumn() {
    CComQDocViewer* viewer = GetEditorViewer();
    return viewer ? std::max<std::int64_t>(0, viewer->GetCaretLineNumber()) : 0;
}

// The title is the file name, then "*" when modified, then at most one mark. The component mark
// wins over the read-only one, so an edited component "a\b.x" shows as "b.x*" with the component
// mark behind it.
const WCHAR* CQuarrDevDoc::GetTitleText(CWString& out) {
    const WCHAR* path = GetPathText();
    const WCHAR* slash = wcsrchr(path, u'\\');
    out.Assign(slash ? slash + 1 : path);
    CComQDocument* document = GetPluginDocument();
    if (!document) return out.GetText();
    if (document->IsModified()) out.Append(u"*");
    if (document->GetDocKind() == kDocKindComponent)
        out.Append(GetIdeMessageText(kMsgTitleComponentMark));
    else if (document->IsReadOnly())
        out.Append(GetIdeMessageText(kMsgTitleReadOnlyMark));
    return out.GetText();
}

bool CQuarrDevDoc::Save(bool quiet, bool fileCurrent) {
    CComQDocument* document = GetPluginDocument();
    if (!document) return false;
    // With fileCurrent set nothing is written: the file already holds the content, and just the
    // stamp and the marks are brought up to date.
    if (fileCurrent) {
        m_entry->RefreshFileStamp();
    } else if (!m_app.SaveDocumentFile(*document, GetPathText(), quiet, !document->IsModified())) {
        return false;
    } else {
        m_entry->RefreshFileStamp();
    }
    if (document->IsModified()) document->SetModifiedState(FALSE);
    // CloseDocument saves an unmodified document when this value is not 0, so it is cleared after
    // each successful save.
    document->SetUserData(0);
    return true;
}

bool CQuarrDevDoc::CloseDocument(bool force) {
    // Without a plug-in document there is nothing to ask or save, and the close goes straight to
    // the release.
    if (CComQDocument* document = GetPluginDocument()) {
        CAppMessages& messages = m_app.Messages();
        const bool modified = document->IsModified() != 0;
        if (!force && modified) {
            const int answer = messages.AskYesNoCancel(kMsgAskSaveDocument, GetPathText());
            // Each refusal returns before anything is released, so the window goes on working with
            // its viewers and entry.
            if (answer == wxID_CANCEL) return false;
            // After a failed save the user is asked once more whether to close anyway, with No as
            // the default.
            if (answer == wxID_YES && !Save(true, false) &&
                !messages.AskYesNoDefaultNo(kMsgAskCloseUnsaved, GetPathText()))
                return false;
            // The unsaved state goes with the cached object: the next open reads the file again.
            if (document->IsModified()) m_app.Cache().Remove(m_entry);
        } else if (!force && document->GetUserData() != 0) {
            // An unmodified document with user data other than 0 is saved quietly, without a
            // question.
            Save(true, false);
        } else if (force && modified) {
            // A forced close asks nothing and drops the changes; the cached object goes too, as it
            // still holds them.
            m_app.Cache().Remove(m_entry);
        }
    }
    // The viewers leave the plug-in document before it may go with the entry.
    for (CQuarrDevDocViewHelper* helper : m_helpers) helper->ReleaseViewer();
    // The entry is released last, since the cache removal above still needs it and the viewers
    // must be gone first.
    ReleaseEntry();
    return true;
}

void CQuarrDevDoc::RemoveViewHelper(CQuarrDevDocViewHelper* helper) {
    m_helpers.erase(std::remove(m_helpers.begin(), m_helpers.end(), helper), m_helpers.end());
}

CQuarrDevDocViewHelper* CQuarrDevDoc::FindEditorView() const {
    // The first helper in the list stands for the editor view; caret, current element and jumps
    // all go through it.
    return m_helpers.empty() ? nullptr : m_helpers.front();
}

CComQDocViewer* CQuarrDevDoc::GetEditorViewer() const {
    CQuarrDevDocViewHelper* helper = FindEditorView();
    return helper ? helper->GetViewer() : nullptr;
}

std::int64_t CQuarrDevDoc::GetCurrentElement() const {
    CComQDocViewer* viewer = GetEditorViewer();
    // The viewer wants a place for this flag, but only the element id is used here.
    bool isStatement = false;
    return viewer ? viewer->GetCaretElementId(&isStatement) : 0;
}

bool CQuarrDevDoc::ActivateEditorView() {
    // Without a host no page comes forward, yet the result is still true, so callers report
    // whether the viewer found the place.
    if (IDocumentHost* host = m_app.GetHost()) host->ActivateDocumentFrame(*this);
    return true;
}

bool CQuarrDevDoc::SelectElement(std::int64_t elementId) {
    CComQDocViewer* viewer = GetEditorViewer();
    // Element 0 is refused here, while GotoElement takes it as a request to bring the page forward
    // without moving.
    if (!viewer || elementId == 0 || !viewer->ShowElementAgain(elementId)) return false;
    return ActivateEditorView();
}

bool CQuarrDevDoc::GotoLine(std::int64_t line) {
    CComQDocViewer* viewer = GetEditorViewer();
    // Lines count from 1. The page is brought forward only after the viewer has found the line, so
    // a failed jump leaves the active page as it is.
    if (!viewer || line < 1 || !viewer->GotoLine(line)) return false;
    return ActivateEditorView();
}

bool CQuarrDevDoc::GotoElement(std::int64_t elementId) {
    CComQDocViewer* viewer = GetEditorViewer();
    if (!viewer) return false;
    if (elementId != 0 && !viewer->ShowElement(elementId)) return false;
    return ActivateEditorView();
}

void CQuarrDevDoc::RecalcViewers() {
    for (CQuarrDevDocViewHelper* helper : m_helpers)
        if (CComQDocViewer* viewer = helper->GetViewer()) viewer->RecalcLayout();
}

void CQuarrDevDoc::PushTheme() {
    for (CQuarrDevDocViewHelper* helper : m_helpers) {
        CComQDocViewer* viewer = helper->GetViewer();
        // The viewer's own window is repainted when it has one, otherwise the view window around
        // it. Either may be null.
        wxWindow* window = viewer && viewer->GetWindowHandle() ? viewer->GetWindowHandle() : helper->GetView();
        if (window) window->Refresh(true);
    }
}

void CQuarrDevDoc::RefreshViewers() {
    for (CQuarrDevDocViewHelper* helper : m_helpers) {
        // A helper whose viewer was not created or is already released still gets its plain view
        // window repainted.
        if (CComQDocViewer* viewer = helper->GetViewer())
            viewer->RefreshView();
        else if (helper->GetView())
            helper->GetView()->Refresh();
    }
}
