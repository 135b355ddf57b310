// The editor's commands as the host shows them (captions, prompts, menus, shortcuts) and the default
// context-menu table, before any platform plug-in adds its own entries.
#pragma once

#include "plugin_api/ne_plugin_public.h"

// One entry of the editor's command-binding table. The host's standard edit commands are bound by their
// complement numbers (~0 instant help to ~9 print), so that number 0 only ends the table.
struct CommandBindingEntry {
    std::int64_t command;
    std::int64_t flags;  // 9 an item, 13 an item that starts a section, 8 no menu entry
    const WCHAR* caption;
    const WCHAR* description;
    const WCHAR* submenu;  // empty: the top level
    std::int64_t shortcut;
};

// The ten standard edit commands, then the editor's 48 commands, ended by an entry of number 0.
const CommandBindingEntry* GetEditCommandTable();
// The editor's 48 commands as the host's command records, ended by one with an empty caption.
const CComCommandRecord* GetNECommandRecords();
// 44 entries ended by one of command id 0.
const CNEFunctionEntry* GetNEDefaultFunctionEntries();
