// Test helpers: the entries of a table store as a comparable list, and filling a store from one.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/table_store.h"

using TableEntries = std::vector<std::pair<std::u16string, std::u16string>>;

inline TableEntries EntriesOf(const CTableStore& store) {
    TableEntries entries;
    for (std::int64_t i = 0; i < store.GetCount(); ++i)
        entries.emplace_back(store.GetKeyAt(i), store.GetValueAt(i));
    return entries;
}

inline void SetAll(CTableStore& store, const TableEntries& entries) {
    for (const auto& [key, value] : entries) store.Set(key.c_str(), value.c_str());
}
