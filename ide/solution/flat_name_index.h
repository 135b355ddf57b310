// A name index filled once and then only read: values grouped by name, the values of one name side by
// side in the order they were added. The names are numbered (CNameSlots) and each number's values lie
// in one range of a flat array, so a look-up reads the name once (hashing it as it finds its end), then
// one slot, the name's text and its values, where a node-based map would follow a pointer at every step.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "ide/solution/name_slots.h"

template <typename T>
class CFlatNameIndex {
public:
    // Adds a value under the name; the values of one name keep the order they were added in.
    void Add(std::u16string_view name, const T& value) { m_added.emplace_back(m_names.Add(name), value); }

    // Groups what was added (a counting sort by name, stable); Add must not follow.
    void Finish() {
        m_ranges.assign(m_names.GetCount(), Range{});
        for (const auto& [number, value] : m_added) ++m_ranges[number].end;
        std::uint32_t next = 0;
        for (Range& range : m_ranges) {
            range.begin = next;
            next += range.end;
            range.end = range.begin;
        }
        m_values.resize(m_added.size());
        for (auto& [number, value] : m_added) m_values[m_ranges[number].end++] = std::move(value);
        m_added.clear();
        m_added.shrink_to_fit();
    }

    // The values of the (terminated) name in order; empty when none.
    std::span<const T> Find(const char16_t* name) const {
        const std::uint32_t number = m_names.Find(name);
        return number < m_ranges.size() ? ValuesOf(number) : std::span<const T>();
    }

    // visit(name, values) for every name, in the order the names were first added.
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (std::uint32_t number = 0; number < m_ranges.size(); ++number)
            visit(m_names.GetName(number), ValuesOf(number));
    }

private:
    // A name's values in m_values.
    struct Range {
        std::uint32_t begin = 0, end = 0;
    };

    std::span<const T> ValuesOf(std::uint32_t number) const {
        return {m_values.data() + m_ranges[number].begin, m_values.data() + m_ranges[number].end};
    }

    CNameSlots m_names;
    std::vector<Range> m_ranges;  // from Finish, by name number
    std::vector<T> m_values;
    std::vector<std::pair<std::uint32_t, T>> m_added;  // until Finish: each value with its name's number
};
