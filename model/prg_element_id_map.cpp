#include "model/prg_element_id_map.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

constexpr std::uint64_t kFirstTableCapacity = 16;
constexpr std::uint64_t kFirstDenseSize = 64;
// Ids below twice the count plus this many go to the array: a document's first ids, and the ids of one
// issued in a row, never wait for the count to catch up.
constexpr std::uint64_t kDenseSlack = 1024;
// The base lies this far below the first element coded, so that elements on either side of it fit.
constexpr std::uintptr_t kHalfReach = std::uintptr_t(1) << 34;

}  // namespace

bool CPrgElementIdMap::Encode(const CPrgElement* element, std::uint32_t& code) {
    const auto address = reinterpret_cast<std::uintptr_t>(element);
    if (!m_hasBase) {
        m_base = address > kHalfReach ? (address - kHalfReach) & ~(kCodeStep - 1) : 0;
        m_hasBase = true;
    }
    return CodeInReach(element, code);
}

void CPrgElementIdMap::SetSlow(std::uint64_t id, CPrgElement* element) {
    if (id >= m_denseSize && id < 2 * static_cast<std::uint64_t>(m_count) + kDenseSlack) GrowDense(id + 1);
    if (id >= m_denseSize) {
        SetHashed(id, element);
        return;
    }
    const std::uint32_t old = Dense()[id];
    std::uint32_t code = 0;
    if (!Encode(element, code)) {
        // The id's old entry goes first: a rebuild of the table on the way (which may move the base) then
        // cannot place it in the array again.
        Remove(id);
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

bool CPrgElementIdMap::RemoveIfNames(std::uint64_t id, const CPrgElement* element) {
    if (id >= m_denseSize) return RemoveHashed(id, element);
    const std::uint32_t old = Dense()[id];
    if (old == kInTable) {
        if (!RemoveHashed(id, element)) return false;
    } else if (old < kFirstCode || Decode(old) != element) {
        return false;
    } else {
        --m_count;
    }
    Dense()[id] = kAbsent;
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
bool CPrgElementIdMap::RemoveHashed(std::uint64_t id, const CPrgElement* element) {
    if (m_hashedCount == 0) return false;
    std::uint64_t hole = Home(id);
    for (;; hole = (hole + 1) & m_mask) {
        if (!m_slots[hole].element) return false;
        if (m_slots[hole].id == id) break;
    }
    if (element && m_slots[hole].element != element) return false;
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
    m_dense.Grow(size * sizeof(std::uint32_t));  // the new entries come zeroed: every new id absent
    m_denseSize = size;
    if (m_hashedCount > 0) RebuildHashed(m_mask + 1);
}

void CPrgElementIdMap::RebuildHashed(std::uint64_t capacity) {
    // Moves every table entry into a fresh table of the capacity, or into the array when the array covers
    // its id and the base reaches its element. Gives the number of entries the array covers but the base
    // does not reach, though another base could (8-byte aligned), and one of them.
    const auto placeAll = [this](std::uint64_t size, CPrgElement*& beyond) {
        std::unique_ptr<Slot[]> old = std::move(m_slots);
        const std::uint64_t oldCapacity = m_mask ? m_mask + 1 : 0;
        m_slots = std::make_unique<Slot[]>(size);  // zeroed: every slot free
        m_mask = size - 1;
        m_shift = 64 - std::countr_zero(size);
        m_hashedCount = 0;
        std::int64_t beyondReach = 0;
        for (std::uint64_t i = 0; i < oldCapacity; ++i) {
            const Slot& entry = old[i];
            if (!entry.element) continue;
            if (entry.id < m_denseSize) {
                std::uint32_t code = 0;
                const bool coded = Encode(entry.element, code);
                Dense()[entry.id] = coded ? code : kInTable;
                if (coded) continue;
                if (reinterpret_cast<std::uintptr_t>(entry.element) % kCodeStep == 0) {
                    ++beyondReach;
                    beyond = entry.element;
                }
            }
            std::uint64_t slot = Home(entry.id);
            while (m_slots[slot].element) slot = (slot + 1) & m_mask;
            m_slots[slot] = entry;
            ++m_hashedCount;
        }
        return beyondReach;
    };
    CPrgElement* beyond = nullptr;
    if (placeAll(capacity, beyond) * 2 <= m_count) return;
    // Most entries lie beyond the base's reach (a large document's first elements come from the heap, its
    // later ones from huge-page chunks far from it): the base moves to one of them. Every array entry is
    // coded again; those the new base does not reach wait aside while the table is placed again under it,
    // then go into the table. This happens only as the table is rebuilt, so it stays linear.
    const std::uintptr_t oldBase = m_base;
    std::uint32_t code = 0;
    m_hasBase = false;
    Encode(beyond, code);
    std::vector<Slot> aside;
    for (std::uint64_t id = 0; id < m_denseSize; ++id) {
        const std::uint32_t entry = Dense()[id];
        if (entry < kFirstCode) continue;
        auto* element = reinterpret_cast<CPrgElement*>(oldBase + (static_cast<std::uintptr_t>(entry - kFirstCode) << 3));
        if (Encode(element, code)) {
            Dense()[id] = code;
            continue;
        }
        Dense()[id] = kInTable;
        aside.push_back({id, element});
        --m_count;  // counted again as it goes into the table
    }
    placeAll(m_mask + 1, beyond);
    for (const Slot& entry : aside) SetHashed(entry.id, entry.element);
}
