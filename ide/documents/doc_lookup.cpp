// Documents of paths for searches.
#include "ide/documents/doc_lookup.h"

#include "ide/documents/app_documents.h"
#include "ide/documents/quarr_dev_doc.h"
#include "ide/solution/com_doc_list.h"
#include "plugin_api/com_q_document.h"

// Prefers a document already in memory, in a window or in the cache, to reading the file. The
// background document is replaced only when both miss, so a hit leaves the earlier one loaded.
CComQDocument* CDocLookup::Find(const WCHAR* path) {
    if (CQuarrDevDoc* open = m_documents.FindOpenDocument(path))
        if (CComQDocument* document = open->GetPluginDocument()) return document;
    if (CQuarrComDoc* entry = m_documents.Cache().FindByName(path))
        if (entry->GetDocument()) return entry->GetDocument();
    ReleaseBackground();
    m_background = LoadDocumentFile(&m_documents.Types(), path, nullptr);
    return m_background;
}

void CDocLookup::ReleaseBackground() {
    // Clearing the pointer makes a repeated call harmless.
    if (m_background) m_background->Release();
    m_background = nullptr;
}
