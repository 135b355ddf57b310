// The sorted import list of one generated Go file.
#include "platforms/server/go_import_set.h"

#include <algorithm>

// Keeps import entries in a vector ordered by path and finds them by binary search. Register
// inserts at the position the search gives, which preserves both the order and the uniqueness that
// later searches depend on.
std::vector<GoImportSet::Entry>::iterator GoImportSet::LowerBound(const std::u16string& path) {
    return std::lower_bound(m_entries.begin(), m_entries.end(), path,
                            [](const Entry& entry, const std::u16string& key) { return entry.path < key; });
}

GoImportSet::RegisterResult GoImportSet::Register(const WCHAR* path, const WCHAR* alias,
                                                  const CPrgElement* element, const Entry** existing) {
    std::u16string key(path ? path : u"");
    std::u16string name(alias ? alias : u"");
    auto at = LowerBound(key);
    if (at != m_entries.end() && at->path == key) {
        // Set only for a known path. The pointer refers into m_entries, so a later insertion can
        // invalidate it. The stored alias stays as it was, even when the new one differs.
        if (existing) *existing = &*at;
        return at->alias == name ? kSameAlias : kOtherAlias;
    }
    m_entries.insert(at, Entry{std::move(key), std::move(name), element});
    return kAdded;
}

bool GoImportSet::Contains(const WCHAR* path) const {
    std::u16string key(path ? path : u"");
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                               [](const Entry& entry, const std::u16string& k) { return entry.path < k; });
    return at != m_entries.end() && at->path == key;
}
