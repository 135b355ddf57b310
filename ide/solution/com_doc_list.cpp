// Cached plug-in documents.
#include "ide/solution/com_doc_list.h"

#include "base/hashed_text.h"

CQuarrComDoc::CQuarrComDoc(std::int64_t id, const WCHAR* path)
    : m_id(id), m_path(path), m_pathHash(HashWideTextNoCase(path)) {}

void CComDocList::ReleaseUnreferenced() {
    for (std::size_t i = m_documents.size(); i-- > 0;) {
        if (m_documents[i]->GetRefCount() != 1) continue;
        m_documents[i]->Release();
        m_documents[i] = nullptr;
    }
    std::erase(m_documents, nullptr);
}

void CComDocList::ReleaseAll() {
    for (CQuarrComDoc* document : m_documents) document->Release();
    m_documents.clear();
}
