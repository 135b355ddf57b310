#include "model/prg_element_id_map.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t kFirstTableCapacity = 16;
constexpr std::uint64_t kFirstDenseSize = 64;
// Ids below twice the count plus this many go to the array: a document's first ids, and the ids of one
// issued in a row, never wait for the count to catch up.
constexpr std::uint64_t kDenseSlack = 1024;
// The base lies this far below the first element coded, so that elements on either side of it fit.
constexpr std::uintptr_t kHalfReach = std::uintptr_t(1) << 34;
constexpr std::uintptr_t kCodeStep = 8;

}  // namespace

bool CPrgElementIdMap::Encode(const CPrgElement* element, std::uint32_t& code) {
    const auto address = reinterpret_cast<std::uintptr_t>(element);
    if (!m_hasBase) {
        m_base = address > kHalfReach ? (address - kHalfReach) & ~(kCodeStep - 1) : 0;
        m_hasBase = true;
    }
    if (address < m_base) return false;
    const std::uintptr_t offset = address - m_base;
    if (offset % kCodeStep != 0 || offset / kCodeStep > UINT32_MAX - kFirstCode) return false;
    code = static_cast<std::uint32_t>(offset / kCodeStep) + kFirstCode;
    return true;
}

void CPrgElementIdMap::Set(std::uint64_t id, CPrgElement* element) {
    if (id >= m_denseSize && id < 2 * static_cast<std::uint64_t>(m_count) + kDenseSlack) GrowDense(id + 1);
    if (id >= m_denseSize) {
        SetHashed(id, element);
        return;
    }
    const std::uint32_t old = Dense()[id];
    std::uint32_t code = 0;
    if (!Encode(element, code)) {
        if (old >= kFirstCode) --m_count;  // the table's entry counts it again
        Dense()[id] = kInTable;
        SetHashed(id, element);
        return;
    }
    if (old == kInTable) RemoveHashed(id);
    if (old < kFirstCode) ++m_count;
    Dense()[id] = code;
}

bool CPrgElementIdMap::Remove(std::uint64_t id) {
    if (id >= m_denseSize) return RemoveHashed(id);
    const std::uint32_t old = Dense()[id];
    if (old == kAbsent) return false;
    Dense()[id] = kAbsent;
    if (old == kInTable) return RemoveHashed(id);
    --m_count;
    return true;
}

void CPrgElementIdMap::RemoveAll() {
    m_dense = CZeroedPages();
    m_denseSize = 0;
    m_base = 0;
    m_hasBase = false;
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
    CZeroedPages dense(size * sizeof(std::uint32_t));  // zeroed: every id absent
    if (m_denseSize) std::memcpy(dense.Get(), m_dense.Get(), m_denseSize * sizeof(std::uint32_t));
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
            std::uint32_t code = 0;
            const bool coded = Encode(entry.element, code);
            Dense()[entry.id] = coded ? code : kInTable;
            if (coded) continue;
        }
        std::uint64_t slot = Home(entry.id);
        while (m_slots[slot].element) slot = (slot + 1) & m_mask;
        m_slots[slot] = entry;
        ++m_hashedCount;
    }
}
