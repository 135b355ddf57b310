#include "model/prg_element_id_map.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::uint64_t kFirstTableCapacity = 16;
constexpr std::uint64_t kFirstDenseSize = 64;
// Ids below twice the count plus this many go to the array: a document's first ids, and the ids of one
// issued in a row, never wait for the count to catch up.
constexpr std::uint64_t kDenseSlack = 1024;

}  // namespace

void CPrgElementIdMap::Set(std::uint64_t id, CPrgElement* element) {
    if (id >= m_denseSize && id < 2 * static_cast<std::uint64_t>(m_count) + kDenseSlack) GrowDense(id + 1);
    if (id < m_denseSize) {
        if (!m_dense[id]) ++m_count;
        m_dense[id] = element;
        return;
    }
    SetHashed(id, element);
}

bool CPrgElementIdMap::Remove(std::uint64_t id) {
    if (id >= m_denseSize) return RemoveHashed(id);
    if (!m_dense[id]) return false;
    m_dense[id] = nullptr;
    --m_count;
    return true;
}

void CPrgElementIdMap::RemoveAll() {
    m_dense.reset();
    m_denseSize = 0;
    m_slots.reset();
    m_mask = 0;
    m_shift = 64;
    m_hashedCount = 0;
    m_count = 0;
}

void CPrgElementIdMap::SetHashed(std::uint64_t id, CPrgElement* element) {
    // At most three quarters full: probes stay short.
    const std::uint64_t capacity = m_mask ? m_mask + 1 : 0;
    if (static_cast<std::uint64_t>(m_hashedCount + 1) * 4 > capacity * 3)
        RebuildHashed(capacity ? capacity * 2 : kFirstTableCapacity);
    for (std::uint64_t slot = Home(id);; slot = (slot + 1) & m_mask) {
        Slot& s = m_slots[slot];
        if (s.element && s.id != id) continue;
        if (!s.element) {
            ++m_hashedCount;
            ++m_count;
        }
        s = {id, element};
        return;
    }
}

// The entries after the freed slot that probed past it move back, so that no probe meets a gap before its
// key and no slot needs a tombstone.
bool CPrgElementIdMap::RemoveHashed(std::uint64_t id) {
    if (m_hashedCount == 0) return false;
    std::uint64_t hole = Home(id);
    for (;; hole = (hole + 1) & m_mask) {
        if (!m_slots[hole].element) return false;
        if (m_slots[hole].id == id) break;
    }
    for (std::uint64_t next = (hole + 1) & m_mask; m_slots[next].element; next = (next + 1) & m_mask) {
        // An entry may fill the hole when the hole lies on its probe path: from its home to where it is.
        const std::uint64_t home = Home(m_slots[next].id);
        if (((next - home) & m_mask) >= ((next - hole) & m_mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = {0, nullptr};
    --m_hashedCount;
    --m_count;
    return true;
}

void CPrgElementIdMap::GrowDense(std::uint64_t end) {
    const std::uint64_t size = std::max({end, m_denseSize * 2, kFirstDenseSize});
    auto dense = std::make_unique<CPrgElement*[]>(size);  // zeroed: every id absent
    std::copy(m_dense.get(), m_dense.get() + m_denseSize, dense.get());
    m_dense = std::move(dense);
    m_denseSize = size;
    if (m_hashedCount > 0) RebuildHashed(m_mask + 1);
}

void CPrgElementIdMap::RebuildHashed(std::uint64_t capacity) {
    std::unique_ptr<Slot[]> old = std::move(m_slots);
    const std::uint64_t oldCapacity = m_mask ? m_mask + 1 : 0;
    m_slots = std::make_unique<Slot[]>(capacity);  // zeroed: every slot free
    m_mask = capacity - 1;
    m_shift = 64 - std::countr_zero(capacity);
    m_hashedCount = 0;
    for (std::uint64_t i = 0; i < oldCapacity; ++i) {
        const Slot& entry = old[i];
        if (!entry.element) continue;
        if (entry.id < m_denseSize) {
            m_dense[entry.id] = entry.element;
            continue;
        }
        std::uint64_t slot = Home(entry.id);
        while (m_slots[slot].element) slot = (slot + 1) & m_mask;
        m_slots[slot] = entry;
        ++m_hashedCount;
    }
}
