// CPrgStructNameIndex: the names of the outline items the viewer's search reads, in one block, in the
// order of the search's result lines ("name (kind)", without regard to ASCII case; equal lines in the
// order of a depth-first walk of the outlines, outline after outline), with the outline item and kind
// index of each. The search reads every name at each search and its matches come out in list order
// without a sort; one block stays in the cache where the outline items, each an allocation of its own,
// do not. The block is filled at the first search; the outlines must stay unchanged meanwhile (the
// viewer holds them and is modal).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "port/win_types.h"

class CQDocStructItem;

class CPrgStructNameIndex {
public:
    struct Entry {
        const CQDocStructItem* item;
        std::uint32_t nameStart;  // in the name block
        std::int32_t kindIndex;
    };

    // Forgets the block; the outlines to index are those of roots, in order.
    void Reset(std::vector<const CQDocStructItem*> roots);
    // Every entry, the block filled on the first call.
    const std::vector<Entry>& GetEntries();
    const WCHAR* GetName(const Entry& entry) const { return m_names.c_str() + entry.nameStart; }
    // The indexes of the entries whose names hold the text without regard to ASCII case, in index
    // order, the block filled on the first call; nothing for an empty text. Reads only the name block,
    // which a search of a large project then keeps in the cache.
    void FindNames(const WCHAR* text, std::vector<std::uint32_t>& found);

    // Appends the result line of an item: its name, then its kind's name in parentheses when the kind
    // has one.
    static void AppendLine(std::u16string& line, const WCHAR* name, std::int32_t kindIndex);

private:
    void Fill();
    // Calls visit for the items of the outline of root in walk order.
    template <typename Visit>
    static void WalkOutline(const CQDocStructItem* root, std::vector<const CQDocStructItem*>& stack,
                            Visit visit);

    std::vector<const CQDocStructItem*> m_roots;
    bool m_filled = false;
    std::u16string m_names;  // every name ending in a NUL
    std::vector<Entry> m_entries;
    std::vector<const CQDocStructItem*> m_stack;  // a walk's pending items
};
