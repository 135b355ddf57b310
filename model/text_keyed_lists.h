// Lists of values by text key in one flat open-addressing table: a look-up reads one slot of a compact
// array (hash and list number) instead of a bucket and a node, so the index of a project of thousands of
// classes is looked up without a miss per step. The keys are views of texts that outlive the table.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

template <class Value>
class TextKeyedLists {
public:
    using List = std::vector<Value>;

    // Appends the value to the key's list (made empty on the key's first use).
    void Add(std::u16string_view key, const Value& value) {
        if (2 * (m_lists.size() + 1) > m_slots.size()) Grow();
        const std::size_t hash = std::hash<std::u16string_view>()(key);
        std::size_t i = SlotOf(hash);
        for (; m_slots[i].list; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i].hash == std::uint32_t(hash) && m_keys[m_slots[i].list - 1] == key) {
                m_lists[m_slots[i].list - 1].push_back(value);
                return;
            }
        }
        m_keys.push_back(key);
        m_lists.push_back(List{value});
        m_slots[i] = Slot{std::uint32_t(hash), std::uint32_t(m_lists.size())};
    }

    // The key's list; an empty list when the key has none.
    const List& Find(std::u16string_view key) const {
        static const List kNone;
        if (m_slots.empty()) return kNone;
        const std::size_t hash = std::hash<std::u16string_view>()(key);
        for (std::size_t i = SlotOf(hash); m_slots[i].list; i = (i + 1) & (m_slots.size() - 1))
            if (m_slots[i].hash == std::uint32_t(hash) && m_keys[m_slots[i].list - 1] == key)
                return m_lists[m_slots[i].list - 1];
        return kNone;
    }

private:
    struct Slot {
        std::uint32_t hash;  // the key hash's low bits, compared before the key
        std::uint32_t list;  // 1 + the list's number; 0 for an empty slot
    };

    // Both halves of the hash pick the slot; its low 32 bits are kept for comparing.
    std::size_t SlotOf(std::size_t hash) const { return (hash >> 32 ^ hash) & (m_slots.size() - 1); }

    void Grow() {
        std::vector<Slot> old(m_slots.size() ? 2 * m_slots.size() : 64);
        old.swap(m_slots);
        for (std::size_t k = 0; k < m_keys.size(); ++k) {
            const std::size_t hash = std::hash<std::u16string_view>()(m_keys[k]);
            std::size_t i = SlotOf(hash);
            while (m_slots[i].list) i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = Slot{std::uint32_t(hash), std::uint32_t(k + 1)};
        }
    }

    std::vector<Slot> m_slots;
    std::vector<std::u16string_view> m_keys;  // by list number
    std::vector<List> m_lists;
};
