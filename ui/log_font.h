// The logical-font record: how settings, layout and drawing describe a font (pixel height, weight,
// flags and a face name of at most 31 units).
#pragma once

#include <cstdint>

#include "port/win_types.h"

inline constexpr int kFaceNameUnits = 32;  // with the terminating zero
inline constexpr std::int32_t kFontWeightNormal = 400;
inline constexpr std::int32_t kFontWeightBold = 700;

struct LOGFONTW {
    // Negative: the character height in pixels; positive: the cell height; 0: a default size.
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;  // tenths of a degree
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = kFontWeightNormal;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    WCHAR lfFaceName[kFaceNameUnits] = {};

    bool operator==(const LOGFONTW& other) const;
};

// Copies at most 31 units of the face name and terminates it.
void SetLogFontFace(LOGFONTW& font, const WCHAR* face);
