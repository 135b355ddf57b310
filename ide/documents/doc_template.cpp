// The open documents in opening order.
#include "ide/documents/doc_template.h"

#include <algorithm>

// Finds documents by address alone, so a pointer the template does not hold is just not found. The
// vector owns the documents and its order is the opening order.
bool CMyMultiDocTemplate::RemoveDocument(CMBaseDoc* document) {
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [document](const auto& held) { return held.get() == document; });
    if (found == m_documents.end()) return false;
    // Erasing destroys the document, so the caller's pointer is dead from here on; the remaining
    // ones keep their order.
    m_documents.erase(found);
    return true;
}

bool CMyMultiDocTemplate::Contains(const IFrameDocument* document) const {
    return std::any_of(m_documents.begin(), m_documents.end(),
                       [document](const auto& held) { return held.get() == document; });
}

std::vector<IFrameDocument*> CMyMultiDocTemplate::List() const {
    std::vector<IFrameDocument*> list;
    list.reserve(m_documents.size());
    for (const auto& document : m_documents) list.push_back(document.get());
    return list;
}
