// The numbered names behind the solution tree's name indexes.
#include "ide/solution/name_slots.h"

#include <algorithm>
#include <utility>

std::uint32_t CNameSlots::Add(std::u16string_view name) {
    // Must precede Probe, as Grow replaces the slots. An empty table gets 16 slots (8 > 0); the
    // third name makes it 32 (24 > 16).
    if (kSpread * (m_names.size() + 1) > m_slots.size()) Grow();
    const std::uint32_t hash = Hash(name);
    Slot& slot = m_slots[Probe(name, hash)];
    if (slot.number == 0) {
        m_names.push_back(
            {static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(name.size())});
        m_text.append(name);
        // GetCount already includes the new name, so the first stores 1.
        slot = {hash, GetCount()};
    }
    return slot.number - 1;
}

void CNameSlots::Grow() {
    std::vector<Slot> old =
        std::exchange(m_slots, std::vector<Slot>(std::max<std::size_t>(16, 2 * m_slots.size())));
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.number == 0) continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].number != 0) i = (i + 1) & mask;
        // The kept hash places the slot without reading the name.
        m_slots[i] = slot;
    }
}
