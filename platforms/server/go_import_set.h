// GoImportSet: the imports of one generated Go file: unique import paths in sorted order, each with
// its alias (empty for none) and the element that first asked for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "port/win_types.h"

class CPrgElement;

class GoImportSet {
public:
    enum RegisterResult { kAdded, kSameAlias, kOtherAlias };

    struct Entry {
        std::u16string path;
        std::u16string alias;
        const CPrgElement* element;
    };

    // A new path is inserted at its sorted place; for a known one the result tells whether the alias
    // matches the stored one (whose entry is given back in *existing).
    RegisterResult Register(const WCHAR* path, const WCHAR* alias, const CPrgElement* element,
                            const Entry** existing = nullptr);
    const std::vector<Entry>& Entries() const { return m_entries; }
    bool Contains(const WCHAR* path) const;

private:
    std::vector<Entry>::iterator LowerBound(const std::u16string& path);

    std::vector<Entry> m_entries;
};
