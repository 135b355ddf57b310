// The pinyin plug-in's option group "global": its items and the static object.
#include "pinyin/py_global_setting.h"

namespace {

// Describes the option group as rows that bind a key and its texts to a getter and a setter. The
// rows share GetItem and SetItem, which receive the row's arg as id and reach the matching field
// through FieldOf. The values live in plain integer fields of one static object, which the
// comparators read directly, so a stored change reaches them without a notification. A new option
// therefore needs an id, a row, a field and a case in FieldOf.
const EDITING_PROP_ITEM kPYGlobalItems[] = {
    PropItem({.arg = CPYGlobalSetting::kInputMode,
              .key = u"input_mode",
              .caption = u"输入模式",
              .description = u"指定具体的输入模式.首拼输入法仅支持以首拼方式输入,对大小写英文字母能够进行很好的匹配."
                             u"首全拼输入法支持同时以首拼或全拼方式输入,但是对于英文字母需要使用对应大写英文字母进行匹配.",
              .valueKind = kPropItemInt,
              .editorKind = kPropEditPickInt,
              .getter = MakePropGetter(&CPYGlobalSetting::GetItem),
              .setter = MakePropSetter(&CPYGlobalSetting::SetItem),
              .choices = u"首拼输入模式\0首全拼输入模式\0",
              .category = u"输入法配置"}),
    PropItem({.arg = CPYGlobalSetting::kEnableSouthPronunciation,
              .key = u"enable_south_pronunciation",
              .caption = u"支持南方音",
              .description = u"指定输入时是否支持南方发音",
              .valueKind = kPropItemBool,
              .getter = MakePropGetter(&CPYGlobalSetting::GetItem),
              .setter = MakePropSetter(&CPYGlobalSetting::SetItem)}),
    PropItem({.arg = CPYGlobalSetting::kIgnoreMidUnderLine,
              .key = u"ignore_mid_under_line",
              .caption = u"忽略内部下划线字符",
              .description = u"指定比较时是否忽略不位于被比较文本首部的所有下划线字符,譬如当属性值为真时首拼输入字"
                             u"\"jbl1\"将匹配\"局_变量1\"文本.",
              .valueKind = kPropItemBool,
              .getter = MakePropGetter(&CPYGlobalSetting::GetItem),
              .setter = MakePropSetter(&CPYGlobalSetting::SetItem)}),
    {},
};

}  // namespace

CPYGlobalSetting g_pyGlobalSetting;

CPYGlobalSetting::CPYGlobalSetting() : CPropCatalogue(u"global", u"全局") {}

const EDITING_PROP_ITEM* CPYGlobalSetting::Items() { return kPYGlobalItems; }

// The one mapping from item id to field, shared by the getter and the setter so that they cannot
// disagree. An unknown id gives null, which both callers treat as nothing to do.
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
    // FieldOf is not const because SetItem writes through its result; here the field is only read,
    // so the cast changes nothing. For an unknown id, value stays as the caller passed it.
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
    // The input mode is stored as a number, the two switches as the converted truth value, which
    // readers compare with zero.
    const std::int32_t next = id == kInputMode ? static_cast<std::int32_t>(value.ToInt64()) : value.ToBool();
    if (*field != next) *field = next;
}
