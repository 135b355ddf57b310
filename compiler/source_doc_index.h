// CSourceDocIndex: the file names of a compile's documents in group order, so that the build-message
// mapper finds an element by the file name and hash of a debug record and the element's id.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wstring.h"

class CPrgDocDataGroup;
class CPrgElement;

class CSourceDocIndex {
public:
    // The file name (after the last backslash) and its case-insensitive hash of every document.
    void Build(const CPrgDocDataGroup& documents);
    // The element with the id in the first document whose name matches; null when none, or when the
    // group no longer has as many documents as the index.
    CPrgElement* FindElement(const CPrgDocDataGroup& documents, const WCHAR* name, std::uint32_t nameHash,
                             std::uint64_t id) const;

private:
    struct Entry {
        CWString name;  // empty for a document without a file name
        std::uint32_t hash;
    };
    std::vector<Entry> m_entries;
};
