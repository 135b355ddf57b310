// CDocNameIndex: values by document file name, the names compared as the debug records compare them
// (the case-insensitive hash, then the texts without regard to the case of a to z). The first value
// added under a name is the one found. Names are not copied: they must outlive the index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "port/wide_crt.h"
#include "port/win_types.h"

template <typename T>
class CDocNameIndex {
public:
    // Keeps the value of an earlier equal name.
    void Add(const WCHAR* name, std::uint32_t hash, const T& value) {
        m_values.emplace(Key{name, hash}, value);
    }
    // The first value added under the name; null when none.
    const T* Find(const WCHAR* name, std::uint32_t hash) const {
        const auto found = m_values.find(Key{name, hash});
        return found == m_values.end() ? nullptr : &found->second;
    }

private:
    struct Key {
        const WCHAR* name;
        std::uint32_t hash;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return key.hash; }
    };
    struct KeyEqual {
        bool operator()(const Key& a, const Key& b) const {
            return a.hash == b.hash && _wcsicmp(a.name, b.name) == 0;
        }
    };
    std::unordered_map<Key, T, KeyHash, KeyEqual> m_values;
};
