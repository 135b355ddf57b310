// CPYGlobalSetting: the pinyin plug-in's option group "global" (input mode, south pronunciation,
// ignoring inner underscores), one static object read directly by the comparators.
#pragma once

#include <cstdint>

#include "base/prop_catalogue.h"

class CPYGlobalSetting : public CPropCatalogue<CPYGlobalSetting> {
public:
    static constexpr char kClassName[] = "CPYGlobalSetting";
    enum ItemId : std::int32_t { kInputMode = 1, kEnableSouthPronunciation, kIgnoreMidUnderLine };
    // Values of input_mode: first letters only, or first letters mixed with full pinyin.
    enum InputMode : std::int32_t { kFirstLetterMode = 0, kFullPinyinMode = 1 };

    CPYGlobalSetting();
    static const EDITING_PROP_ITEM* Items();

    void GetItem(std::int32_t id, CPropValue& value, CTextPropertyTable* table) const;
    // Writes the field only when the value differs.
    void SetItem(std::int32_t id, const CPropValue& value);

    std::int32_t input_mode = kFirstLetterMode;
    std::int32_t enable_south_pronunciation = 1;
    std::int32_t ignore_mid_under_line = 1;

private:
    std::int32_t* FieldOf(std::int32_t id);
};

// The plug-in's one option object.
extern CPYGlobalSetting g_pyGlobalSetting;
