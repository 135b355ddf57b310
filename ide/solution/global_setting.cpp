// Item tables and the static objects of the IDE's option groups.
#include "ide/solution/global_setting.h"

namespace {

const EDITING_PROP_ITEM kGlobalItems[] = {
    PropItem({.arg = CQDGlobalSetting::kNewInsOpenBrowsedDoc,
              .key = u"new_ins_open_browsed_doc",
              .getter = MakePropGetter(&CQDGlobalSetting::GetItem),
              .setter = MakePropSetter(&CQDGlobalSetting::SetItem)}),
    PropItem({.arg = CQDGlobalSetting::kAutoCompileCmdLineSln,
              .key = u"auto_compile_cmd_line_sln",
              .getter = MakePropGetter(&CQDGlobalSetting::GetItem),
              .setter = MakePropSetter(&CQDGlobalSetting::SetItem)}),
    PropItem({.arg = CQDGlobalSetting::kMaxNumStatLines,
              .key = u"max_num_stat_lines",
              .getter = MakePropGetter(&CQDGlobalSetting::GetItem),
              .setter = MakePropSetter(&CQDGlobalSetting::SetItem)}),
    PropItem({.arg = CQDGlobalSetting::kInputMethod,
              .key = u"input_method",
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CQDGlobalSetting::GetItem),
              .setter = MakePropSetter(&CQDGlobalSetting::SetItem)}),
    PropItem({.arg = CQDGlobalSetting::kDocSaveBackCount,
              .key = u"doc.save_back_count",
              .getter = MakePropGetter(&CQDGlobalSetting::GetItem),
              .setter = MakePropSetter(&CQDGlobalSetting::SetItem)}),
    PropItem({.arg = CQDGlobalSetting::kDocBackRootPath,
              .key = u"doc.back_root_path",
              .valueKind = kPropItemText,
              .getter = MakePropGetter(&CQDGlobalSetting::GetItem),
              .setter = MakePropSetter(&CQDGlobalSetting::SetItem)}),
    PropItem({.arg = CQDGlobalSetting::kSampleCacheKeepMinutes,
              .key = u"sample_cache_keep_minutes",
              .getter = MakePropGetter(&CQDGlobalSetting::GetItem),
              .setter = MakePropSetter(&CQDGlobalSetting::SetItem)}),
    {},
};

const EDITING_PROP_ITEM kHistoryItems[] = {
    PropItem({.arg = CQDHistorySetting::kMainWindowWidth,
              .key = u"main_window.width",
              .getter = MakePropGetter(&CQDHistorySetting::GetItem),
              .setter = MakePropSetter(&CQDHistorySetting::SetItem)}),
    PropItem({.arg = CQDHistorySetting::kMainWindowHeight,
              .key = u"main_window.height",
              .getter = MakePropGetter(&CQDHistorySetting::GetItem),
              .setter = MakePropSetter(&CQDHistorySetting::SetItem)}),
    {},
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
        case kDocSaveBackCount:
            value.SetInt(docSaveBackCount);
            break;
        case kDocBackRootPath:
            value.SetText(docBackRootPath.GetText());
            break;
        case kSampleCacheKeepMinutes:
            value.SetInt(sampleCacheKeepMinutes);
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
        case kDocSaveBackCount:
            docSaveBackCount = ToInt32(value);
            break;
        case kDocBackRootPath:
            docBackRootPath.Assign(value.GetText());
            break;
        case kSampleCacheKeepMinutes:
            sampleCacheKeepMinutes = ToInt32(value);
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
