// Commands a library offers the host: its tool-bar record with the command records the host puts into
// its menus, the bindings of the standard commands, and running a command. Operations keep their order.
#pragma once

#include <cstdint>

#include "plugin_api/lib_interfaces.h"

// One command of a library (ten words); a table ends with a record whose caption is empty.
struct CComCommandRecord {
    std::int64_t commandId;  // 1 or more
    const WCHAR* filter;     // plug-in identifier; empty for every document
    std::int64_t flags;      // kCommandFlag...
    const WCHAR* caption;    // with a "&" mnemonic
    const WCHAR* prompt;
    std::int64_t menuIndex;   // host top-level menu receiving it; -1 none
    const WCHAR* submenu;     // caption of the submenu inside that menu; empty: directly in it
    std::int64_t imageIndex;  // in the tool-bar bitmap; -1 none
    std::int64_t shortcut;    // virtual-key code in the low byte with kShortcut... bits; 0 none
    // Items of a combo box: texts each ended by a zero, the list by an empty text; null or empty: a button.
    const WCHAR* comboItems;
};
inline constexpr std::int64_t kCommandFlagInMainMenu = 1;
inline constexpr std::int64_t kCommandFlagOnToolbar = 2;
inline constexpr std::int64_t kCommandFlagSeparatorBefore = 4;
inline constexpr std::int64_t kCommandFlagLibraryCommand = 8;
inline constexpr std::int64_t kCommandFlagNotWhileBuilding = 0x10;
inline constexpr std::int64_t kShortcutCtrl = 0x2000;
inline constexpr std::int64_t kShortcutAlt = 0x4000;
inline constexpr std::int64_t kShortcutShift = 0x8000;

class IComFunctionProcessor;

struct CComToolbarRecord {
    const CComCommandRecord* commands;
    std::int64_t bitmapId;  // 0: no images
    const WCHAR* name;
};

// How a library binds one of the host's standard commands; a table ends with index -1.
struct CCommandBinding {
    std::int32_t standardIndex;
    std::int32_t kind;
    const WCHAR* text;
};

// One entry of the command menu a document viewer asks the host to show (four words); a list ends at
// command 0. The filter limits the entry to a library identifier (empty: all); a null processor is the
// document's own; command kDocCommandSeparator puts a separator before the next item, -1 to -17 are the
// host's bindable commands, commands of 1 or more are the processor's buttons.
struct CDocCommandEntry {
    const WCHAR* filter;
    IComFunctionProcessor* processor;
    std::int64_t command;
    const WCHAR* submenu;  // empty or null: the top level
};
inline constexpr std::int64_t kDocCommandSeparator = 0x7FFFFFFF;

// What the host asks about a command before showing it: a flag word and a new menu text. Both start as
// zero; the host reads at most kCommandStateTextUnits - 1 units of the text, terminated or not.
inline constexpr std::int64_t kCommandStateDisabled = 1;
inline constexpr std::int64_t kCommandStateChecked = 2;
inline constexpr std::int64_t kCommandStateUnchecked = 4;
inline constexpr int kCommandStateTextUnits = 260;
struct CCommandState {
    std::int64_t flags;
    WCHAR text[kCommandStateTextUnits];
};

// One window a library creates for the host (IUIWindowProcessor::CreateDockWindows fills at most
// kDockWindowCapacity of them).
inline constexpr int kDockWindowCapacity = 10;
inline constexpr std::int64_t kDockWindowPlatformBound = 1;
inline constexpr std::int32_t kDockWindowPane = 0;
inline constexpr std::int32_t kDockWindowOutputTab = 1;
struct CDockWindowDesc {
    std::int64_t flags;
    std::int32_t kind;
    std::int64_t iconId;  // resource id in the library's module; 0 none
    const WCHAR* caption;
    wxWindow* window;
};

class IComFunctionProcessor : public IPluginOwnerQuerier, public IComInterfaceBase {
public:
    static constexpr CComTypeId kInterfaceId = QUARR_INTERFACE_ID(IComFunctionProcessor);

    virtual const CComToolbarRecord* GetToolbarInfo() = 0;
    virtual const CCommandBinding* GetCommandBindings() = 0;
    // With a state only reports availability; true when the command is the processor's.
    virtual BOOL ExecuteCommand(std::int64_t commandId, CCommandState* state) = 0;
    // The user picked item index (0-based) in the combo box of the command.
    virtual void OnCommandNotify(std::int64_t commandId, std::int64_t index) {}

protected:
    ~IComFunctionProcessor() = default;
};
