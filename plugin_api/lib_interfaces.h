// What every plug-in library offers the host: loading and unloading, the compatibility test, its
// option groups, its dockable windows and its library record. Operations keep their declared order;
// those with bodies are the defaults a library may leave as they are.
#pragma once

#include <cstdint>

#include "base/com_interface.h"
#include "plugin_api/edition.h"

class CComObject;
class CEditingPropTable;
class IComPluginOwner;
class wxBrush;
class wxWindow;
struct CDockWindowDesc;
struct LOGFONTW;

// Platform kinds of library records and project types.
enum PluginPlatformKind : int {
    kPlatformNone = 0,
    kPlatformAndroid = 1,
    kPlatformWindows = 2,
    kPlatformServer = 3
};

// The library's own component object, for interfaces that libraries hand out.
class IPluginOwnerQuerier {
public:
    virtual CComObject* GetPluginObject() = 0;

protected:
    ~IPluginOwnerQuerier() = default;
};

class IComLibLoadAndUnLoad : public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComLibLoadAndUnLoad);

    // A non-empty text: the library objects to the host closing now, and says why.
    virtual const WCHAR* GetUnloadBlockReason() = 0;
    // The last call before the library is freed.
    virtual void OnUnloaded() = 0;
    // Stop worker threads, let go of what depends on other libraries; at most once per load.
    virtual void PrepareUnload() = 0;
    // The first call after the export, with the host's querier; zero refuses loading.
    virtual BOOL Load(IInterfaceQuerier* host) = 0;

protected:
    ~IComLibLoadAndUnLoad() = default;
};

class IComVersion : public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComVersion);

    // Non-zero accepts the host: language 2052, a host version of 26 or lower and the library's own
    // edition number.
    virtual INT_PTR IsCompatibleHost(int ideVersion, int languageId, int editionId) = 0;

protected:
    ~IComVersion() = default;
};

// One entry of an option-group descriptor; a descriptor ends with an entry whose group is null.
struct CSettingGroupEntry {
    std::uint32_t flags;
    CEditingPropTable* group;
};
// The group is not shown in the settings dialog.
inline constexpr std::uint32_t kSettingGroupHidden = 1;
// The group is stored in the ".cache" companion of the option file.
inline constexpr std::uint32_t kSettingGroupInCache = 2;

class IComSettingGroup {
public:
    // Right before the option groups are saved.
    virtual void PrepareSaveSettings() {}
    // The static descriptor, or null when there are no options.
    virtual const CSettingGroupEntry* GetSettingGroups() = 0;

protected:
    ~IComSettingGroup() = default;
};

// The host's colour scheme, lent to the windows of libraries.
class IUIWindowColorProvider {
public:
    virtual COLORREF GetUiColour(int index) = 0;
    virtual const wxBrush* GetBackgroundBrush() = 0;

protected:
    ~IUIWindowColorProvider() = default;
};

class IUIWindowProcessor {
public:
    // Creates the library's dockable windows in the parent and describes them in at most capacity
    // descriptors; the count (0: none). A count above the capacity has every described window destroyed.
    virtual int CreateDockWindows(wxWindow* parent, const LOGFONTW* font, IUIWindowColorProvider* colours,
                                  CDockWindowDesc* descriptors, int capacity) {
        return 0;
    }
    // Gives one of the library's windows the host's font and colours.
    virtual void ApplyWindowLook(wxWindow* window, const LOGFONTW* font, IUIWindowColorProvider* colours) {}

protected:
    ~IUIWindowProcessor() = default;
};

// The record a library describes itself with; static in the library.
struct CComLibInfoRecord {
    // Dotted identifier whose last part is a number, e.g. "tovik.plugin.ne.1".
    const WCHAR* libraryId;
    const WCHAR* version;
    std::int64_t grade;  // 0 to 3: "A", "B", "C", "S"
    std::int64_t reserved;
    INT_PTR ideVersion;
    INT_PTR language;
    INT_PTR edition;
    INT_PTR platformKind;  // PluginPlatformKind
    // Display name: one name of 1 to 64 characters.
    const WCHAR* name;
    const WCHAR* description;
    // Comma-separated identifiers of libraries that must be loaded too; empty for none.
    const WCHAR* requiredLibraries;
    // Non-zero: the library shows a settings dialog of its own.
    INT_PTR ownSettingsDialog;
};

class IComLibInfo : public IComSettingGroup, public IUIWindowProcessor, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComLibInfo);

    // folder: the folder of the library file, ending with a backslash. The library keeps the owner for
    // its whole life; zero refuses.
    virtual BOOL AttachHost(const WCHAR* folder, IComPluginOwner* owner) = 0;
    // Every library is loaded and checked: the place to find the other libraries.
    virtual void OnPluginsLoaded() {}
    // The host's idle pass, with its millisecond tick count.
    virtual void OnIdleTick(std::uint32_t tick) {}
    // Before the library manual rebuilds its content.
    virtual void OnLibraryManualRebuild() {}
    virtual const CComLibInfoRecord* GetLibInfo() = 0;
    virtual void ReservedOperation() {}

protected:
    ~IComLibInfo() = default;
};

// Answered by the host: tells a library that its host is the IDE.
class IComIDEMisc : public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComIDEMisc);

protected:
    ~IComIDEMisc() = default;
};
