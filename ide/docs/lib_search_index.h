// The find page's index of one class library: every outline item's match list line ("name (kind/class)",
// "name (kind)", "name / parent" or the name alone) in one block, in the match list's order (by text
// without ASCII case, equal texts in the order of a depth-first walk over the documents), with the
// item, its kind and its module beside it. A search is then one pass over the block: the items
// themselves, each an allocation of its own, are not read, and the matches need no sort.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"

class CLoadedDocStructInfo;
class CLoadedLibraryInfo;
class CQDocStructItem;

class CLibSearchIndex {
public:
    // One item: its name and the rest of its line, each ending in a NUL, at start in the block.
    struct Entry {
        const CQDocStructItem* item;
        const CLoadedDocStructInfo* document;  // whose module the find page's module filter reads
        std::size_t start;
        std::uint32_t nameLength;
        std::int32_t kind;  // the item's kind index
    };

    // Rebuilds the index from the library's outline entries.
    void Assign(const CLoadedLibraryInfo& library);
    const std::vector<Entry>& Entries() const { return m_entries; }
    const WCHAR* Name(const Entry& entry) const { return m_text.c_str() + entry.start; }
    // The match list's line: the name and the rest.
    std::u16string Line(const Entry& entry) const;

private:
    std::u16string m_text;
    std::vector<Entry> m_entries;
};
