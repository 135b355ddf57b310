// CMyMultiDocTemplate: the open documents of the main window in opening order. It owns them; the order
// is the one of the session file and of every walk over the open documents.
#pragma once

#include <memory>
#include <vector>

#include "ide/documents/base_doc.h"

class CMyMultiDocTemplate {
public:
    void AddDocument(std::unique_ptr<CMBaseDoc> document) { m_documents.push_back(std::move(document)); }
    // Deletes the document; false when the template does not hold it.
    bool RemoveDocument(CMBaseDoc* document);
    bool Contains(const IFrameDocument* document) const;
    const std::vector<std::unique_ptr<CMBaseDoc>>& Documents() const { return m_documents; }
    std::vector<IFrameDocument*> List() const;

private:
    std::vector<std::unique_ptr<CMBaseDoc>> m_documents;
};
