// The editor's own loaded libraries: loading on first use and freeing those left idle.
#include "editor/loaded_library_list.h"

#include "base/string_sort_array.h"
#include "port/os_path.h"

// Keeps one module handle for each library name, compared without case, so a repeated request only
// renews its last-use tick. A miss loads the file, with a null path taken as empty text, and
// records it only on success, so a failed load is tried again at the next call. Handles stay owned
// by the list: callers must not free them, and must call again to keep one from the idle sweep.
HMODULE CLoadedLibraryList::Use(const WCHAR* path, std::uint32_t tick, std::string* error) {
    for (Entry& entry : m_libraries) {
        if (CompareTextNoCase(entry.name.GetText(), path) != 0) continue;
        entry.lastUse = tick;
        return entry.module;
    }
    HMODULE module = LoadModule(ToOsPath(path ? path : u""), error);
    if (module) m_libraries.push_back(Entry{CWString(path), module, tick});
    return module;
}

void CLoadedLibraryList::ReleaseIdle(std::uint32_t tick) {
    // Unsigned subtraction stays right when the tick counter wraps: last sweep 0xFFFFFF00 and tick
    // 0x3A98 give 15256, which is past the interval.
    if (tick - m_lastSweep < kSweepInterval) return;
    m_lastSweep = tick;
    // Walking down from the end lets erase shift only entries already visited.
    for (std::size_t i = m_libraries.size(); i-- > 0;) {
        if (tick - m_libraries[i].lastUse < kIdleLifetime) continue;
        FreeModule(m_libraries[i].module);
        m_libraries.erase(m_libraries.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CLoadedLibraryList::UnloadAll() {
    for (auto it = m_libraries.rbegin(); it != m_libraries.rend(); ++it) FreeModule(it->module);
    m_libraries.clear();
    m_libraries.shrink_to_fit();
}
