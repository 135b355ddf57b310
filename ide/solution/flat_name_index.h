// A name index filled once and then only read: values grouped by name, the values of one name side by
// side in the order they were added. Names and values lie in flat arrays reached through an
// open-addressed table whose slots hold each name's hash, place and range of values, so a look-up reads
// the name once (hashing it as it finds its end) and then one slot, the name's text and its values,
// where a node-based map would follow a pointer at every step.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <typename T>
class CFlatNameIndex {
public:
    // Adds a value under the name; the values of one name keep the order they were added in.
    void Add(std::u16string_view name, const T& value) {
        if (4 * (m_entries.size() + 1) > m_slots.size()) Grow();
        std::uint32_t hash = kHashStart;
        for (char16_t unit : name) hash = HashStep(hash, unit);
        hash = HashEnd(hash);  // as Find hashes it
        Slot& slot = m_slots[Probe(name, hash)];
        if (slot.entry == 0) {
            m_entries.push_back(
                {static_cast<std::uint32_t>(m_names.size()), static_cast<std::uint32_t>(name.size()), 0, 0});
            m_names.append(name);
            slot = {hash, static_cast<std::uint32_t>(m_entries.size())};
        }
        m_added.emplace_back(slot.entry - 1, value);
    }

    // Groups what was added (a counting sort by name, stable) and lays out the look-up table; Add must
    // not follow.
    void Finish() {
        for (const auto& [entry, value] : m_added) ++m_entries[entry].end;
        std::uint32_t next = 0;
        for (Entry& entry : m_entries) {
            entry.begin = next;
            next += entry.end;
            entry.end = entry.begin;
        }
        m_values.resize(m_added.size());
        for (auto& [entry, value] : m_added) m_values[m_entries[entry].end++] = std::move(value);
        m_added.clear();
        m_added.shrink_to_fit();
        m_lookup.resize(m_slots.size());
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            if (const std::uint32_t taken = m_slots[i].entry)
                m_lookup[i] = {m_slots[i].hash, m_entries[taken - 1]};
        m_slots.clear();
        m_slots.shrink_to_fit();
    }

    // The values of the (terminated) name in order; empty when none.
    std::span<const T> Find(const char16_t* name) const {
        if (m_lookup.empty()) return {};
        std::uint32_t hash = kHashStart;
        std::size_t length = 0;
        for (; name[length]; ++length) hash = HashStep(hash, name[length]);
        hash = HashEnd(hash);
        const std::size_t mask = m_lookup.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Lookup& slot = m_lookup[i];
            if (slot.entry.end == 0) return {};
            if (slot.hash == hash && slot.entry.nameLength == length &&
                std::u16string_view(m_names.data() + slot.entry.nameStart, length) ==
                    std::u16string_view(name, length))
                return {m_values.data() + slot.entry.begin, m_values.data() + slot.entry.end};
        }
    }

    // visit(name, values) for every name, in the order the names were first added.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const Entry& entry : m_entries)
            visit(NameOf(entry),
                  std::span<const T>(m_values.data() + entry.begin, m_values.data() + entry.end));
    }

private:
    // While adding: a name's slot.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;  // 1 + the entry's position; 0 for a free slot
    };
    // A name's place in m_names and its values' range in m_values.
    struct Entry {
        std::uint32_t nameStart = 0, nameLength = 0, begin = 0, end = 0;
    };
    // After Finish: a name's slot with its entry (a free one has no values, so end 0).
    struct Lookup {
        std::uint32_t hash = 0;
        Entry entry;
    };

    // A step per unit short in latency (a shift and two additions), the mixing left to the end: a
    // look-up waits on the hash.
    static constexpr std::uint32_t kHashStart = 0;
    static std::uint32_t HashStep(std::uint32_t hash, char16_t unit) { return hash * 31u + unit; }
    static std::uint32_t HashEnd(std::uint32_t hash) {
        hash ^= hash >> 15;
        hash *= 0x2c1b3c6du;
        return hash ^ (hash >> 12);
    }

    std::u16string_view NameOf(const Entry& entry) const {
        return std::u16string_view(m_names).substr(entry.nameStart, entry.nameLength);
    }

    // The slot of the name, or the free slot where it would go.
    std::size_t Probe(std::u16string_view name, std::uint32_t hash) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.entry == 0 || (slot.hash == hash && NameOf(m_entries[slot.entry - 1]) == name)) return i;
        }
    }

    // Doubles the slots (at least 16) and places every name again.
    void Grow() {
        std::vector<Slot> old =
            std::exchange(m_slots, std::vector<Slot>(std::max<std::size_t>(16, 2 * m_slots.size())));
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.entry == 0) continue;
            std::size_t i = slot.hash & mask;
            while (m_slots[i].entry != 0) i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;     // until Finish; a power of two in size, at most a quarter of them taken
    std::vector<Lookup> m_lookup;  // from Finish: the slots with their entries
    std::vector<Entry> m_entries;
    std::u16string m_names;
    std::vector<T> m_values;
    std::vector<std::pair<std::uint32_t, T>> m_added;  // until Finish: each value with its entry
};
