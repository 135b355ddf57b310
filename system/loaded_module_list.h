// CLoadedModuleList: a cache of loaded libraries that frees every library nobody has asked for during
// a minute. Paths compare without case; all calls come from the user-interface thread.
#pragma once

#include <cstdint>

#include "base/ptr_array.h"
#include "base/string_sort_array.h"
#include "port/library.h"

class CLoadedModuleList {
public:
    // How often ReleaseIdle looks, and how long an unused library stays, in ms.
    static constexpr std::uint32_t kCheckIntervalMs = 15000;
    static constexpr std::uint32_t kIdleLimitMs = 60000;

    CLoadedModuleList();
    ~CLoadedModuleList() { FreeAll(); }
    CLoadedModuleList(const CLoadedModuleList&) = delete;
    CLoadedModuleList& operator=(const CLoadedModuleList&) = delete;

    // The cached library of the path (its last use becomes now), else the newly loaded one; null for
    // an empty path or a library that does not load (nothing is recorded then).
    HMODULE Load(const WCHAR* path);
    // At most every 15 s (now is the caller's tick count): frees every library not used during the
    // last 60 s.
    void ReleaseIdle(std::uint32_t now);
    // Frees every library.
    void FreeAll();

    std::int64_t GetCount() const { return m_paths.GetCount(); }
    std::uint32_t GetLastUse(std::int64_t index) const;

private:
    void RemoveAt(std::int64_t index);

    std::uint32_t m_lastCheck = 0;
    CIUniqueStringArray m_paths;
    CMPtrArray m_modules;  // index for index with the paths
    CMMem m_lastUse;       // 32-bit ticks, index for index with the paths
};
