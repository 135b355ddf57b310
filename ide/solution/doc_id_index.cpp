// The document list's index of entries by id.
#include "ide/solution/doc_id_index.h"

bool CDocIdIndex::Add(std::int64_t id, CQuarrComDoc* entry) {
    if (id < 1) return false;
    const auto at = std::size_t(id - 1);
    // Skipped ids become null slots: adding id 5 to an array of 2 makes it 5 long.
    if (at >= m_slots.size()) m_slots.resize(at + 1, nullptr);
    if (m_slots[at]) return false;
    m_slots[at] = entry;
    return true;
}

void CDocIdIndex::Remove(std::int64_t id, const CQuarrComDoc* entry) {
    const std::uint64_t at = std::uint64_t(id) - 1;
    if (at >= m_slots.size() || m_slots[at] != entry) return;
    // Removing id 2 of 3 keeps the length; removing 3 next shrinks it to 1.
    m_slots[at] = nullptr;
    while (!m_slots.empty() && !m_slots.back()) m_slots.pop_back();
}
