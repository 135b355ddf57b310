// CLoadedLibraryList: the libraries the editor loads for itself (external designers and the like), by file
// name without regard to case, each with its module handle and the tick it was last used at. Libraries
// left unused for a minute are freed on the idle pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "port/library.h"

class CLoadedLibraryList {
public:
    static constexpr std::uint32_t kSweepInterval = 15000;
    static constexpr std::uint32_t kIdleLifetime = 60000;

    CLoadedLibraryList() = default;
    CLoadedLibraryList(const CLoadedLibraryList&) = delete;
    CLoadedLibraryList& operator=(const CLoadedLibraryList&) = delete;
    ~CLoadedLibraryList() { UnloadAll(); }

    // The library of that file, loaded on first use; its last-use tick becomes tick. Null with the
    // loader's reason in error when it cannot be loaded.
    HMODULE Use(const WCHAR* path, std::uint32_t tick, std::string* error = nullptr);
    // At most every kSweepInterval ms: frees, from the last to the first, every library not used for
    // kIdleLifetime ms or more.
    void ReleaseIdle(std::uint32_t tick);
    void UnloadAll();
    std::int64_t GetCount() const { return static_cast<std::int64_t>(m_libraries.size()); }

private:
    struct Entry {
        CWString name;
        HMODULE module;
        std::uint32_t lastUse;
    };
    std::vector<Entry> m_libraries;
    std::uint32_t m_lastSweep = 0;
};
