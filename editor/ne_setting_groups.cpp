// The editor plug-in's option-group objects and their descriptor.
#include "editor/ne_setting_groups.h"

// Holds each option group as a function-local static, built on first call. GetNESettingGroups
// calls all three getters for its table, so its first call also makes the groups not yet in use.
CNEGlobalSetting& GetNEGlobalSetting() {
    static CNEGlobalSetting setting;
    return setting;
}

CNEHistorySetting& GetNEHistorySetting() {
    static CNEHistorySetting setting;
    return setting;
}

CNEDocSetting& GetNEDocSetting() {
    static CNEDocSetting setting;
    return setting;
}

const CSettingGroupEntry* GetNESettingGroups() {
    static const CSettingGroupEntry groups[] = {
        {0, &GetNEGlobalSetting()},
        {0, &GetNEDocSetting()},
        {kSettingGroupHidden | kSettingGroupInCache, &GetNEHistorySetting()},
        {0, nullptr},
    };
    return groups;
}
