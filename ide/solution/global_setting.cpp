// Item tables and the static objects of the IDE's option groups.
#include "ide/solution/global_setting.h"

namespace {

const CEditingPropItem kGlobalItems[] = {
    {CQDGlobalSetting::kNewInsOpenBrowsedDoc, u"new_ins_open_browsed_doc", kPropItemInt, 0,
     MakePropGetter(&CQDGlobalSetting::GetItem), MakePropSetter(&CQDGlobalSetting::SetItem)},
    {CQDGlobalSetting::kAutoCompileCmdLineSln, u"auto_compile_cmd_line_sln", kPropItemInt, 0,
     MakePropGetter(&CQDGlobalSetting::GetItem), MakePropSetter(&CQDGlobalSetting::SetItem)},
    {CQDGlobalSetting::kMaxNumStatLines, u"max_num_stat_lines", kPropItemInt, 0,
     MakePropGetter(&CQDGlobalSetting::GetItem), MakePropSetter(&CQDGlobalSetting::SetItem)},
    {CQDGlobalSetting::kInputMethod, u"input_method", kPropItemText, 0,
     MakePropGetter(&CQDGlobalSetting::GetItem), MakePropSetter(&CQDGlobalSetting::SetItem)},
    {0, nullptr, 0, 0, nullptr, nullptr},
};

const CEditingPropItem kHistoryItems[] = {
    {CQDHistorySetting::kMainWindowWidth, u"main_window.width", kPropItemInt, 0,
     MakePropGetter(&CQDHistorySetting::GetItem), MakePropSetter(&CQDHistorySetting::SetItem)},
    {CQDHistorySetting::kMainWindowHeight, u"main_window.height", kPropItemInt, 0,
     MakePropGetter(&CQDHistorySetting::GetItem), MakePropSetter(&CQDHistorySetting::SetItem)},
    {0, nullptr, 0, 0, nullptr, nullptr},
};

std::int32_t ToInt32(const CPropValue& value) { return static_cast<std::int32_t>(value.ToInt64()); }

}  // namespace

void CQDGlobalSetting::GetItemTables(CPropItemTables& tables) const { tables.Add(kGlobalItems); }

void CQDGlobalSetting::GetItem(std::int32_t id, CPropValue& value, CTextPropertyTable*) const {
    switch (id) {
        case kNewInsOpenBrowsedDoc:
            value.SetInt(newInsOpenBrowsedDoc);
            break;
        case kAutoCompileCmdLineSln:
            value.SetInt(autoCompileCmdLineSln);
            break;
        case kMaxNumStatLines:
            value.SetInt(maxNumStatLines);
            break;
        case kInputMethod:
            value.SetText(inputMethod.GetText());
            break;
    }
}

void CQDGlobalSetting::SetItem(std::int32_t id, const CPropValue& value) {
    switch (id) {
        case kNewInsOpenBrowsedDoc:
            newInsOpenBrowsedDoc = ToInt32(value);
            break;
        case kAutoCompileCmdLineSln:
            autoCompileCmdLineSln = ToInt32(value);
            break;
        case kMaxNumStatLines:
            maxNumStatLines = ToInt32(value);
            break;
        case kInputMethod:
            inputMethod.Assign(value.GetText());
            break;
    }
}

void CQDHistorySetting::GetItemTables(CPropItemTables& tables) const { tables.Add(kHistoryItems); }

void CQDHistorySetting::GetItem(std::int32_t id, CPropValue& value, CTextPropertyTable*) const {
    value.SetInt(id == kMainWindowWidth ? mainWindowWidth : mainWindowHeight);
}

void CQDHistorySetting::SetItem(std::int32_t id, const CPropValue& value) {
    (id == kMainWindowWidth ? mainWindowWidth : mainWindowHeight) = ToInt32(value);
}

CQDGlobalSetting& GetGlobalSetting() {
    static CQDGlobalSetting setting;
    return setting;
}

CQDHistorySetting& GetHistorySetting() {
    static CQDHistorySetting setting;
    return setting;
}

const CSettingGroupEntry* GetIdeSettingGroups() {
    static const CSettingGroupEntry groups[] = {
        {0, &GetGlobalSetting()},
        {kSettingGroupHidden | kSettingGroupInCache, &GetHistorySetting()},
        {0, nullptr},
    };
    return groups;
}
