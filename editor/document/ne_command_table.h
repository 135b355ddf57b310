// The editor's commands as the host shows them (captions, prompts, menus, shortcuts) and the default
// context-menu table, before any platform plug-in adds its own entries.
#pragma once

#include "plugin_api/ne_plugin_public.h"

// 48 records ended by one with an empty caption.
const CComCommandRecord* GetNECommandRecords();
// 44 entries ended by one of command id 0.
const CNEFunctionEntry* GetNEDefaultFunctionEntries();
