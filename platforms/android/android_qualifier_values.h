// The values each part of an Android resource qualifier may take, with their Chinese captions, for the
// parts with a fixed set of codes (layout direction, screen size, density ...); parts of free form
// (country and network codes, language, widths, platform version) have none.
#pragma once

#include <cstdint>

#include "port/win_types.h"

struct AndroidQualifierValue {
    const WCHAR* text;
    std::uint32_t hash;
    const WCHAR* caption;
};

// The qualifier parts in Android's order: 0 mcc/mnc, 1 language and region, 2 layout direction, 3
// smallest width, 4 available width, 5 available height, 6 screen size, 7 screen aspect, 8
// orientation, 9 UI mode, 10 night mode, 11 density, 12 touchscreen, 13 keyboard, 14 text input, 15
// navigation keys, 16 navigation method, 17 platform version, 18 ABI.
inline constexpr int kAndroidQualifierPartCount = 19;

// Per part its values, ended by a row of empty texts; null for a part of free form.
extern const AndroidQualifierValue* const AndroidQualifierValueLists[kAndroidQualifierPartCount];
