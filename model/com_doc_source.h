// CComDocSource: what the program model asks of a document component of a project (the editor's
// documents implement it): its data by type identifier, its path and the word it keeps for collectors.
#pragma once

#include <cstdint>

#include "model/com_object.h"

class CComDocSource : public CComObject {
public:
    // The document's data of that type, borrowed (the caller takes its own reference), or null.
    virtual CComDocData* GetDocDataOfType(const WCHAR* typeId) = 0;
    // The document's path; the empty text when it has none. Lives as long as the document.
    virtual const WCHAR* GetDocPath() const = 0;
    // A word of the document that collectors copy unchanged.
    virtual std::uint64_t GetDocWord() const = 0;
};
