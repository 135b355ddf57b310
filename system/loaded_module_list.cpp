// The loaded-module cache: three parallel arrays kept in the sorted order of the paths.
#include "system/loaded_module_list.h"

#include <cstring>

#include "base/system_shell.h"
#include "port/clock.h"

namespace {

// a <= t < a + span in unsigned 32-bit arithmetic, where the sum may wrap.
bool WithinSpan(std::uint32_t t, std::uint32_t a, std::uint32_t span) { return t - a < span; }

}  // namespace

CLoadedModuleList::CLoadedModuleList() {
    m_paths.Texts().SetStep(256);
    m_modules.SetStep(256);
    m_lastUse.SetStep(128);
}

std::uint32_t CLoadedModuleList::GetLastUse(std::int64_t index) const {
    std::uint32_t tick;
    // Offsets into this block are in bytes, four per tick, while the other two arrays are read by
    // item index.
    std::memcpy(&tick, m_lastUse.GetBlock() + index * 4, 4);
    return tick;
}

HMODULE CLoadedModuleList::Load(const WCHAR* path) {
    if (IsEmptyText(path)) return nullptr;
    std::uint32_t now = GetTickCount();
    std::int64_t index = m_paths.Find(path);
    if (index >= 0) {
        std::memcpy(m_lastUse.GetBlock() + index * 4, &now, 4);
        return m_modules.GetAt(index);
    }
    HMODULE module = LoadLibraryInOwnFolder(path);
    if (!module) return nullptr;
    // Loading comes first, so a failure leaves the arrays untouched. InsertUnique reports the
    // sorted position, and the module and tick must go in at that same position to stay matched
    // with the path.
    m_paths.InsertUnique(path, &index);
    m_modules.InsertPtrAt(index, module);
    m_lastUse.Insert(index * 4, &now, 4);
    return module;
}

void CLoadedModuleList::ReleaseIdle(std::uint32_t now) {
    // The unsigned difference survives the tick count's wrap: a last check at 0xFFFFFFF0 and now
    // at 5 are 21 ms apart.
    if (WithinSpan(now, m_lastCheck, kCheckIntervalMs)) return;
    m_lastCheck = now;
    // Runs from the end because RemoveAt shifts later items down. A library last used at 1000 goes
    // once now reaches 61000.
    for (std::int64_t i = GetCount() - 1; i >= 0; --i)
        if (!WithinSpan(now, GetLastUse(i), kIdleLimitMs)) RemoveAt(i);
}

void CLoadedModuleList::RemoveAt(std::int64_t index) {
    // The handle must be read before its slot is removed below.
    FreeModule(m_modules.GetAt(index));
    m_paths.Texts().FreeRange(index, 1);
    m_modules.Remove(index * CMPtrArray::kItemSize, CMPtrArray::kItemSize);
    m_lastUse.Remove(index * 4, 4);
}

void CLoadedModuleList::FreeAll() {
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) FreeModule(m_modules.GetAt(i));
    m_lastCheck = 0;
    m_paths.Texts().RemoveAll();
    m_modules.Free();
    m_lastUse.Free();
}
