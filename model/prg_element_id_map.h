// The id map of a program document: from element id to element. A document issues ids from a counter, so
// the ids it holds are mostly dense: those up to about twice the count sit in an array indexed by id; any
// others sit in a flat table of id and element slots with linear probing. An array entry is 32 bits: the
// element's distance from a base address in 8-byte steps, which reaches 32 GB of addresses around the
// first element entered; an element outside that reach is kept in the table, its array entry says so,
// and when most entries lie outside it the base moves to where they are as the table is rebuilt.
// Half the bytes of a pointer per id, and an array of 2 MB or more on huge pages, keep a look-up at a
// million elements as cheap as at a hundred thousand: the array stays in the cache and in the TLB.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>

#include "port/zeroed_pages.h"

class CPrgElement;

class CPrgElementIdMap {
public:
    CPrgElementIdMap() = default;
    CPrgElementIdMap(const CPrgElementIdMap&) = delete;
    CPrgElementIdMap& operator=(const CPrgElementIdMap&) = delete;

    std::int64_t GetCount() const { return m_count; }
    // Slots of both parts: 0 for an empty map.
    std::int64_t GetSlotCount() const {
        return static_cast<std::int64_t>(m_denseSize + (m_mask ? m_mask + 1 : 0));
    }
    // The entries kept in the table, for ids below or past the array.
    std::int64_t GetTableCount() const { return m_hashedCount; }

    // The element entered under the id, or null.
    CPrgElement* Find(std::uint64_t id) const {
        if (id < m_denseSize) {
            const std::uint32_t entry = Dense()[id];
            if (entry >= kFirstCode) return Decode(entry);
            if (entry == kAbsent) return nullptr;
        }
        if (m_hashedCount == 0) return nullptr;
        for (std::uint64_t slot = Home(id);; slot = (slot + 1) & m_mask) {
            const Slot& s = m_slots[slot];
            if (!s.element) return nullptr;
            if (s.id == id) return s.element;
        }
    }
    // Enters the element (not null) under the id, replacing what the id named before. A document enters
    // every element it makes: an id the array covers, of an element the base reaches, replacing no
    // entry of the table, is entered here; any other case in SetSlow.
    void Set(std::uint64_t id, CPrgElement* element) {
        std::uint32_t code = 0;
        if (id < m_denseSize && m_hasBase && CodeInReach(element, code)) {
            std::uint32_t& entry = Dense()[id];
            if (entry != kInTable) {
                if (entry == kAbsent) ++m_count;
                entry = code;
                return;
            }
        }
        SetSlow(id, element);
    }
    // Set for each of count elements, ids[i] naming elements[i]. A run that the array covers and the base
    // reaches, replacing no entry of the table, is entered with the array's place and size read once.
    void SetRun(const std::uint64_t* ids, CPrgElement* const* elements, std::int64_t count) {
        std::int64_t i = 0;
        if (m_hasBase) {
            std::uint32_t* const dense = Dense();
            const std::uint64_t size = m_denseSize;
            std::int64_t added = 0;
            for (std::uint32_t code = 0; i < count; ++i) {
                if (ids[i] >= size || !CodeInReach(elements[i], code) || dense[ids[i]] == kInTable) break;
                added += dense[ids[i]] == kAbsent;
                dense[ids[i]] = code;
            }
            m_count += added;
        }
        for (; i < count; ++i) Set(ids[i], elements[i]);
    }
    // Removes the id's entry; false when there is none.
    bool Remove(std::uint64_t id);
    // The same only when the entry names that element (an id issued again may name a newer one).
    bool RemoveIfNames(std::uint64_t id, const CPrgElement* element);
    // Empties the map and frees both parts.
    void RemoveAll();

private:
    struct Slot {
        std::uint64_t id;
        CPrgElement* element;  // null: a free slot
    };
    // Array entries: no element, the element is in the table, or an element's code from kFirstCode on.
    static constexpr std::uint32_t kAbsent = 0;
    static constexpr std::uint32_t kInTable = 1;
    static constexpr std::uint32_t kFirstCode = 2;
    // Elements are coded in steps of 8 bytes from the base.
    static constexpr std::uintptr_t kCodeStep = 8;
    // The largest offset from the base that a code holds.
    static constexpr std::uintptr_t kReach = std::uintptr_t(UINT32_MAX - kFirstCode) * kCodeStep;

    std::uint32_t* Dense() const { return static_cast<std::uint32_t*>(m_dense.Get()); }
    CPrgElement* Decode(std::uint32_t code) const {
        return reinterpret_cast<CPrgElement*>(m_base + (static_cast<std::uintptr_t>(code - kFirstCode) << 3));
    }
    // The element's array code; false when the element lies outside the reach of the base (which the
    // first element coded sets, and a rebuild may move).
    bool Encode(const CPrgElement* element, std::uint32_t& code);
    // The same once the base is set. An address below the base wraps to an offset far past the reach, so
    // one comparison rules out both.
    bool CodeInReach(const CPrgElement* element, std::uint32_t& code) const {
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(element) - m_base;
        if (offset % kCodeStep != 0 || offset > kReach) return false;
        code = static_cast<std::uint32_t>(offset / kCodeStep) + kFirstCode;
        return true;
    }
    void SetSlow(std::uint64_t id, CPrgElement* element);
    // The slot a key starts its probe at: the high bits of a multiplicative hash, which spreads ids
    // issued in a row over the whole table.
    std::uint64_t Home(std::uint64_t id) const { return (id * 0x9E3779B97F4A7C15ull) >> m_shift; }
    void SetHashed(std::uint64_t id, CPrgElement* element);
    // Removes the table's entry of the id; with an element given, only when it names that element.
    bool RemoveHashed(std::uint64_t id, const CPrgElement* element = nullptr);
    // Makes the array cover ids below at least `end`, taking over the table's entries it now covers.
    void GrowDense(std::uint64_t end);
    // Moves every entry of the table into a table of the given power-of-two size (0: none), or into the
    // array when the array covers it and the element is within reach.
    void RebuildHashed(std::uint64_t capacity);

    CZeroedPages m_dense;
    std::uint64_t m_denseSize = 0;
    std::uintptr_t m_base = 0;
    bool m_hasBase = false;
    std::unique_ptr<Slot[]> m_slots;
    std::uint64_t m_mask = 0;
    int m_shift = 64;
    std::int64_t m_hashedCount = 0;
    std::int64_t m_count = 0;
};
