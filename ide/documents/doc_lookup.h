// CDocLookup: the plug-in document of a path for a search over files: the open document's, else the one
// the document cache has loaded, else one loaded in the background. A search keeps at most one
// background document: loading the next releases the previous one.
#pragma once

#include "base/wstring.h"

class CAppDocuments;
class CComQDocument;

class CDocLookup {
public:
    explicit CDocLookup(const CAppDocuments& documents) : m_documents(documents) {}
    ~CDocLookup() { ReleaseBackground(); }
    CDocLookup(const CDocLookup&) = delete;
    CDocLookup& operator=(const CDocLookup&) = delete;

    // The document, valid until the next Find or ReleaseBackground (no reference for the caller); null
    // when no document type takes the path or the file cannot be read.
    CComQDocument* Find(const WCHAR* path);
    void ReleaseBackground();

private:
    const CAppDocuments& m_documents;
    CComQDocument* m_background = nullptr;
};
