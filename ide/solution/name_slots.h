// CNameSlots: names numbered 0, 1, ... in the order they were first added, their text in one block and
// their numbers reached through an open-addressed table of each name's hash and number. The table is
// kept at most an eighth full, so a look-up seldom finds another name in the name's own slot: a name
// that had to step past others would cost a mispredicted branch, and how many do grows with the count.
// The solution tree's name indexes hang their values on these numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CNameSlots {
public:
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);

    // The name's number, the next one when the name is new.
    std::uint32_t Add(std::u16string_view name);
    // The number of the (terminated) name, hashed as its end is found; kNone when never added.
    std::uint32_t Find(const char16_t* name) const {
        if (m_slots.empty()) return kNone;
        std::uint32_t hash = kHashStart;
        std::size_t length = 0;
        for (; name[length]; ++length) hash = HashStep(hash, name[length]);
        return NumberAt(Probe(std::u16string_view(name, length), HashEnd(hash)));
    }
    std::uint32_t Find(std::u16string_view name) const {
        return m_slots.empty() ? kNone : NumberAt(Probe(name, Hash(name)));
    }

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_names.size()); }
    std::u16string_view GetName(std::uint32_t number) const {
        const Name& name = m_names[number];
        return std::u16string_view(m_text.data() + name.start, name.length);
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t number = 0;  // 1 + the name's number; 0 for a free slot
    };
    struct Name {
        std::uint32_t start, length;  // in m_text
    };
    static constexpr std::size_t kSpread = 8;  // slots per name at least

    // A step per unit short in latency (a shift and two additions), the mixing left to the end: a
    // look-up waits on the hash.
    static constexpr std::uint32_t kHashStart = 0;
    static std::uint32_t HashStep(std::uint32_t hash, char16_t unit) { return hash * 31u + unit; }
    static std::uint32_t HashEnd(std::uint32_t hash) {
        hash ^= hash >> 15;
        hash *= 0x2c1b3c6du;
        return hash ^ (hash >> 12);
    }
    static std::uint32_t Hash(std::u16string_view name) {
        std::uint32_t hash = kHashStart;
        for (const char16_t unit : name) hash = HashStep(hash, unit);
        return HashEnd(hash);
    }

    // The slot of the name, or the free slot where it would go.
    std::size_t Probe(std::u16string_view name, std::uint32_t hash) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.number == 0 || (slot.hash == hash && GetName(slot.number - 1) == name)) return i;
        }
    }
    std::uint32_t NumberAt(std::size_t slot) const {
        return m_slots[slot].number == 0 ? kNone : m_slots[slot].number - 1;
    }
    // Doubles the slots (at least 16) and places every name again.
    void Grow();

    std::vector<Slot> m_slots;  // a power of two in size
    std::vector<Name> m_names;  // by number
    std::u16string m_text;
};
