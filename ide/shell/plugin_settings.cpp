// Option files: each library's groups in <per-user plugins folder><base name>.cfg_w and its ".cache"
// companion, the IDE's own in <per-user root>quarrdev.cfg_w. A file whose groups hold no option that
// differs from its default is deleted instead of written.
#include "base/editing_prop_table.h"
#include "base/text_property_table.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "model/com_object.h"
#include "plugin_api/com_query.h"
#include "port/file_system.h"
#include "port/os_path.h"

namespace {

// Loads and saves option groups as text tables, split over a main file and a companion by the
// kSettingGroupInCache flag. LoadSavePluginSettings (per library) and LoadSaveSettings (for the
// IDE) build the path and pass an array of groups to LoadSaveSettingGroups, which handles both
// files. Such an array ends with an entry whose group is null, and the loops depend on it.
bool BelongsToFile(const CSettingGroupEntry& entry, bool companion) {
    return ((entry.flags & kSettingGroupInCache) != 0) == companion;
}

void LoadGroups(const WCHAR* path, const CSettingGroupEntry* groups, bool companion) {
    CUniqueTextPropertyTable table;
    // When the file cannot be loaded the groups keep the values they have.
    if (!table.LoadFile(path)) return;
    for (const CSettingGroupEntry* entry = groups; entry->group; ++entry)
        if (BelongsToFile(*entry, companion)) entry->group->LoadFromTable(nullptr, table);
}

void SaveGroups(const WCHAR* path, const CSettingGroupEntry* groups, bool companion) {
    CUniqueTextPropertyTable table;
    for (const CSettingGroupEntry* entry = groups; entry->group; ++entry)
        if (BelongsToFile(*entry, companion)) entry->group->SaveToTable(nullptr, table, true);
    // Removing the file matters: an old one left behind would bring back options that have since
    // returned to their defaults.
    if (table.GetStore()->GetCount() > 0)
        table.SaveFile(path);
    else
        RemoveFileEntry(ToOsPath(path));
}

}  // namespace

void LoadSaveSettingGroups(bool load, const WCHAR* path, const CSettingGroupEntry* groups, bool notEdited) {
    if (!groups) return;
    CWString companion(path);
    companion.Append(u".cache");
    if (load) {
        LoadGroups(path, groups, false);
        LoadGroups(companion.GetText(), groups, true);
        return;
    }
    bool mainNeeded = !notEdited;
    // With notEdited, one group changed by the user is enough to write the main file, and then
    // with all its groups. The companion is saved in either case.
    for (const CSettingGroupEntry* entry = groups; entry->group && !mainNeeded; ++entry)
        mainNeeded = (entry->group->GetFlags() & CEditingPropTable::kFlagChangedByUser) != 0;
    if (mainNeeded) SaveGroups(path, groups, false);
    SaveGroups(companion.GetText(), groups, true);
}

void CQuarrDevHost::LoadSavePluginSettings(bool load, bool notEdited) {
    for (std::int64_t i = 0; i < m_libraries.GetCount(); ++i) {
        const CComFileLoader& library = *m_libraries.GetAt(i);
        IComLibInfo* info = QueryComInterface<IComLibInfo>(library.GetComponent());
        const CSettingGroupEntry* groups = info ? info->GetSettingGroups() : nullptr;
        const CWString baseName = GetLibraryBaseName(library.GetPath());
        // Without a base name the file would be called just ".cfg_w", and such libraries would
        // share it.
        if (!groups || baseName.IsEmpty()) continue;
        // Runs before the groups are read, so that the library can bring them up to date.
        if (!load) info->PrepareSaveSettings();
        CWString path(m_folders.userPluginsFolder.GetText());
        path.Append(baseName.GetText());
        path.Append(u".cfg_w");
        LoadSaveSettingGroups(load, path.GetText(), groups, notEdited);
    }
}

void CQuarrDevHost::LoadSaveSettings(bool load, bool notEdited) {
    const CSettingGroupEntry* groups = GetSettingGroups();
    if (!groups) return;
    if (!load) PrepareSaveSettings();
    CWString path(m_folders.userRoot.GetText());
    path.Append(kIdeOptionFileName);
    LoadSaveSettingGroups(load, path.GetText(), groups, notEdited);
}

const CSettingGroupEntry* CQuarrDevHost::GetSettingGroups() { return GetIdeSettingGroups(); }
