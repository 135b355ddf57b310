// CSampleSearchCache: the sample documents the sample search keeps loaded between searches of one
// project type, and when it was last used; the idle pass empties it once it has lain unused for the
// configured time.
#pragma once

#include <cstdint>
#include <vector>

#include "base/common_base.h"
#include "base/text_array.h"
#include "base/wstring.h"

struct CSampleSearchCache {
    CSampleSearchCache() = default;
    ~CSampleSearchCache() { Clear(); }
    CSampleSearchCache(const CSampleSearchCache&) = delete;
    CSampleSearchCache& operator=(const CSampleSearchCache&) = delete;

    // Stamp 0, no key, no texts; every object released.
    void Clear();

    std::uint64_t lastUse = 0;  // 64-bit milliseconds; 0: empty
    CWString key;               // the project type identifier
    CMTextArray texts;          // project names, sorted without case
    std::vector<CCommonRefBase*> objects;  // the documents, one reference each, parallel to texts
    bool incomplete = false;    // a stopped load left documents of the samples unloaded
};
