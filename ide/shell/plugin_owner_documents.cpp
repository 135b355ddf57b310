// The libraries' services on the documents open in windows: opening one, saving the modified ones, the
// active viewer, activating, going to an element and refreshing the views. Without windows there is no
// open document: every save (none) succeeds and nothing opens.
#include <wx/window.h>

#include "ide/bookmarks/bookmark_search.h"
#include "ide/documents/app_documents.h"
#include "ide/documents/doc_view_helper.h"
#include "ide/documents/document_host.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_project.h"
#include "plugin_api/com_q_document.h"
#include "port/wide_crt.h"

namespace {

template <class Visit>
void ForEachPluginDocument(CAppDocuments& documents, Visit visit) {
    for (CQuarrDevDoc* document : documents.ListPluginDocuments()) visit(*document);
}

}  // namespace

// With reopen, an open document is closed first (asking to save); it stays when the user refuses.
BOOL CQuarrDevHost::OpenDocument(const WCHAR* path, int, BOOL reopen) {
    if (!m_documents || IsEmptyText(path)) return 0;
    if (CQuarrDevDoc* open = m_documents->FindOpenDocument(path); open && reopen)
        if (!m_documents->CloseDocument(open, false)) return 0;
    return m_documents->OpenDocumentPath(nullptr, path, false, nullptr, true) ? 1 : 0;
}

BOOL CQuarrDevHost::SaveModifiedDocuments(BOOL quiet) {
    return !m_documents || m_documents->SaveModifiedDocuments(quiet != 0) ? 1 : 0;
}

CComQDocViewer* CQuarrDevHost::GetActiveDocViewer() {
    CQuarrDevDoc* active = m_documents ? m_documents->GetActivePluginDocument() : nullptr;
    return active ? active->GetEditorViewer() : nullptr;
}

void CQuarrDevHost::ActivateComDocument(std::int64_t documentId) {
    CQuarrComDoc* entry = m_docCache.FindById(documentId);
    CQuarrDevDoc* document = entry && m_documents ? m_documents->FindDocumentOfComDoc(entry) : nullptr;
    if (document && m_documents->GetHost()) m_documents->GetHost()->ActivateDocumentFrame(*document);
}

// The project is the one being run or debugged when asked for, else the document's own.
CComQDocument* CQuarrDevHost::OpenDocumentAndGoto(const WCHAR* path, std::int64_t elementId,
                                                  BOOL inRunningProject) {
    if (!m_documents || IsEmptyText(path) || elementId == 0) return nullptr;
    CQProject* project = nullptr;
    if (inRunningProject && !m_solution.DebugProjectName().IsEmpty())
        project = static_cast<CQProject*>(m_solution.Root().FindChildByName(
            m_solution.DebugProjectName().GetText(), CQFilter::kKindProject, nullptr));
    CQuarrDevDoc* document = m_documents->OpenDocumentPath(project, path, false, nullptr, true);
    if (!document || !document->SelectElement(elementId)) return nullptr;
    return document->GetPluginDocument();
}

// theme: every view repaints in the current colours; otherwise the viewers refresh themselves.
void CQuarrDevHost::RefreshAllViews(BOOL theme) {
    if (!m_documents) return;
    if (theme)
        m_documents->PushThemeToViews();
    else
        ForEachPluginDocument(*m_documents, [](CQuarrDevDoc& document) { document.RefreshViewers(); });
}

BOOL CQuarrDevHost::SearchSolutionAndGoto(const WCHAR* bookmarkName) {
    return m_documents && CBookmarkSearch(*m_documents).SearchAndGoto(bookmarkName) ? 1 : 0;
}

void CQuarrDevHost::RefreshDocumentViewers() {
    if (m_documents) ForEachPluginDocument(*m_documents, [](CQuarrDevDoc& document) { document.RecalcViewers(); });
}
