// The editor plug-in's three option groups, one object each for the whole run, and the descriptor it
// hands the IDE: "global" and "ne_doc" shown and kept in the main option file, "history" hidden and kept
// in the ".cache" companion.
#pragma once

#include "editor/ne_doc_setting.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_history_setting.h"
#include "plugin_api/lib_interfaces.h"

// Made on first use; "ne_doc" measures its default font then, so the look device must be usable.
CNEGlobalSetting& GetNEGlobalSetting();
CNEHistorySetting& GetNEHistorySetting();
CNEDocSetting& GetNEDocSetting();

// {0, "global"}, {0, "ne_doc"}, {hidden | in cache, "history"}, ended by a null group.
const CSettingGroupEntry* GetNESettingGroups();
