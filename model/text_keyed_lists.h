// Lists of values by text key in one flat open-addressing table: a look-up reads one slot, which holds
// the key (hash, text and length) and where its list lies, then the key's text and the values, which lie
// together in one array in the order their keys were first added. So the index of a project of
// thousands of classes is looked up without a miss per step, and keys added near each other (classes of
// one document) are found near each other. The table is filled, then finished once; it answers only
// after that. The keys are views of texts that outlive the table.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

template <class Value>
class TextKeyedLists {
public:
    using List = std::span<const Value>;

    // Appends the value to the key's list (made empty on the key's first use). Only before Finish.
    void Add(std::u16string_view key, const Value& value) {
        if (2 * (m_listCount + 1) > m_slots.size()) Grow();
        const std::size_t hash = std::hash<std::u16string_view>()(key);
        std::size_t i = SlotOf(hash);
        for (; m_slots[i].count; i = (i + 1) & (m_slots.size() - 1))
            if (m_slots[i].Holds(std::uint32_t(hash), key)) break;
        Slot& slot = m_slots[i];
        if (!slot.count) slot = Slot{std::uint32_t(hash), std::uint32_t(key.size()), m_listCount++, 0, key.data()};
        ++slot.count;
        m_values.push_back(value);
        m_listOfValue.push_back(slot.first);
    }

    // Groups the values by key, each list in the order added, and puts each list's place in its slot.
    void Finish() {
        std::vector<std::uint32_t> firsts(m_listCount, 0);
        for (const Slot& slot : m_slots)
            if (slot.count) firsts[slot.first] = slot.count;
        std::uint32_t next = 0;
        for (std::uint32_t& first : firsts) {
            const std::uint32_t count = first;
            first = next;
            next += count;
        }
        for (Slot& slot : m_slots)
            if (slot.count) slot.first = firsts[slot.first];
        std::vector<Value> grouped(m_values.size());
        for (std::size_t v = 0; v < m_values.size(); ++v) grouped[firsts[m_listOfValue[v]]++] = m_values[v];
        m_values.swap(grouped);
        m_listOfValue = {};
    }

    // The key's list; an empty list when the key has none.
    List Find(std::u16string_view key) const {
        if (m_slots.empty()) return {};
        const std::size_t hash = std::hash<std::u16string_view>()(key);
        for (std::size_t i = SlotOf(hash); m_slots[i].count; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.Holds(std::uint32_t(hash), key)) return List(m_values.data() + slot.first, slot.count);
        }
        return {};
    }

private:
    // A key and its list; a count of 0 marks an empty slot.
    struct Slot {
        std::uint32_t hash;       // the key hash's low bits, compared before the key
        std::uint32_t keyLength;
        std::uint32_t first;      // until finished: the list's number; then where its values start
        std::uint32_t count;      // the list's values
        const char16_t* key;

        bool Holds(std::uint32_t lowHash, std::u16string_view text) const {
            return hash == lowHash && std::u16string_view(key, keyLength) == text;
        }
    };
    static_assert(sizeof(Slot) == 24);

    // Both halves of the hash pick the slot; its low 32 bits are kept for comparing.
    std::size_t SlotOf(std::size_t hash) const { return (hash >> 32 ^ hash) & (m_slots.size() - 1); }

    void Grow() {
        std::vector<Slot> old(m_slots.size() ? 2 * m_slots.size() : 64);
        old.swap(m_slots);
        for (const Slot& slot : old) {
            if (!slot.count) continue;
            std::size_t i = SlotOf(std::hash<std::u16string_view>()({slot.key, slot.keyLength}));
            while (m_slots[i].count) i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::uint32_t m_listCount = 0;
    std::vector<Value> m_values;              // once finished: grouped by list, each in the order added
    std::vector<std::uint32_t> m_listOfValue;  // until finished: the list number of each value
};
