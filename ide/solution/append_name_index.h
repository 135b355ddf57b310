// A name index that takes values at any time and is read between: the values of each name in the order
// they were added, chained through one flat array, the names numbered by CNameSlots. A look-up reads
// one slot, the name's text and its values; adding a value costs the same whatever the count.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ide/solution/name_slots.h"

template <typename T>
class CAppendNameIndex {
public:
    // Adds a value under the name, after the name's earlier values.
    void Add(std::u16string_view name, const T& value) {
        const std::uint32_t number = m_names.Add(name);
        if (number == m_chains.size()) m_chains.push_back({});
        Chain& chain = m_chains[number];
        const auto at = static_cast<std::uint32_t>(m_values.size());
        m_values.push_back({value, kEnd});
        (chain.first == kEnd ? chain.first : m_values[chain.last].next) = at;
        chain.last = at;
    }

    // The first value of the name, in the order added, that accept takes; null when none.
    template <typename Accept>
    const T* FindFirst(std::u16string_view name, Accept accept) const {
        const std::uint32_t number = m_names.Find(name);
        if (number == CNameSlots::kNone) return nullptr;
        for (std::uint32_t at = m_chains[number].first; at != kEnd; at = m_values[at].next)
            if (accept(m_values[at].value)) return &m_values[at].value;
        return nullptr;
    }

private:
    static constexpr std::uint32_t kEnd = ~std::uint32_t(0);
    // A name's first and last value in m_values.
    struct Chain {
        std::uint32_t first = kEnd, last = kEnd;
    };
    struct Link {
        T value;
        std::uint32_t next;  // the name's next value, kEnd after its last
    };

    CNameSlots m_names;
    std::vector<Chain> m_chains;  // by name number
    std::vector<Link> m_values;
};
