// CDocIdIndex: the document list's entries by id. The list hands ids out rising from 1 and starts at 1
// again when it is emptied, so a flat array (id - 1 -> entry, null once removed) finds an entry with one
// read where a hash table chased a node. The array is as long as the largest id still indexed: removed
// ids at its end are dropped, those within stay null until Clear, so it is bounded by the ids handed out
// since the list was last emptied (8 bytes each).
#pragma once

#include <cstdint>
#include <vector>

class CQuarrComDoc;

class CDocIdIndex {
public:
    // Indexes the entry under the id; false, with nothing changed, when the id is below 1 or has an entry.
    bool Add(std::int64_t id, CQuarrComDoc* entry);
    // Forgets the id when the entry is the one indexed under it.
    void Remove(std::int64_t id, const CQuarrComDoc* entry);
    // The entry indexed under the id; null for none.
    CQuarrComDoc* Find(std::int64_t id) const {
        const std::uint64_t at = std::uint64_t(id) - 1;  // ids below 1 wrap past the end
        return at < m_slots.size() ? m_slots[at] : nullptr;
    }
    // The array's length: the largest id still indexed, 0 for none.
    std::size_t GetSlotCount() const { return m_slots.size(); }
    void Clear() { m_slots.clear(); }

private:
    std::vector<CQuarrComDoc*> m_slots;  // by id - 1
};
