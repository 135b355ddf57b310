// The pinyin plug-in's option group "global": its items and the static object.
#include "pinyin/py_global_setting.h"

namespace {

const CEditingPropItem kPYGlobalItems[] = {
    {CPYGlobalSetting::kInputMode, u"input_mode", kPropItemInt, 0, MakePropGetter(&CPYGlobalSetting::GetItem),
     MakePropSetter(&CPYGlobalSetting::SetItem)},
    {CPYGlobalSetting::kEnableSouthPronunciation, u"enable_south_pronunciation", kPropItemBool, 0,
     MakePropGetter(&CPYGlobalSetting::GetItem), MakePropSetter(&CPYGlobalSetting::SetItem)},
    {CPYGlobalSetting::kIgnoreMidUnderLine, u"ignore_mid_under_line", kPropItemBool, 0,
     MakePropGetter(&CPYGlobalSetting::GetItem), MakePropSetter(&CPYGlobalSetting::SetItem)},
    {0, nullptr, 0, 0, nullptr, nullptr},
};

}  // namespace

CPYGlobalSetting g_pyGlobalSetting;

CPYGlobalSetting::CPYGlobalSetting() : CEditingPropTable(u"global", u"全局") {}

CEditingPropTable* CPYGlobalSetting::Clone() const { return new CPYGlobalSetting(); }

void CPYGlobalSetting::GetItemTables(CPropItemTables& tables) const { tables.Add(kPYGlobalItems); }

std::int32_t* CPYGlobalSetting::FieldOf(std::int32_t id) {
    switch (id) {
        case kInputMode:
            return &input_mode;
        case kEnableSouthPronunciation:
            return &enable_south_pronunciation;
        case kIgnoreMidUnderLine:
            return &ignore_mid_under_line;
        default:
            return nullptr;
    }
}

void CPYGlobalSetting::GetItem(std::int32_t id, CPropValue& value, CTextPropertyTable*) const {
    const std::int32_t* field = const_cast<CPYGlobalSetting*>(this)->FieldOf(id);
    if (!field) return;
    if (id == kInputMode)
        value.SetInt(*field);
    else
        value.SetBool(*field != 0);
}

void CPYGlobalSetting::SetItem(std::int32_t id, const CPropValue& value) {
    std::int32_t* field = FieldOf(id);
    if (!field) return;
    const std::int32_t next = id == kInputMode ? static_cast<std::int32_t>(value.ToInt64()) : value.ToBool();
    if (*field != next) *field = next;
}
