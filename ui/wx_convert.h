// Where the program's UTF-16 texts, 0x00BBGGRR colours and font records meet wxWidgets (32-bit wchar_t
// texts, wxColour, wxFont). Window code only.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

#include <cstdint>

#include "base/wstring.h"
#include "ui/log_font.h"

// Surrogate pairs become one character; a lone surrogate becomes U+FFFD.
wxString ToWxString(const WCHAR* text, std::int64_t n);
wxString ToWxString(const WCHAR* text);
// Characters above U+FFFF become surrogate pairs.
void FromWxString(const wxString& text, CWString& out);
std::u16string FromWxString(const wxString& text);

inline wxColour ToWxColour(COLORREF colour) {
    return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
inline COLORREF FromWxColour(const wxColour& colour) {
    return COLORREF(colour.Red()) | COLORREF(colour.Green()) << 8 | COLORREF(colour.Blue()) << 16;
}

// A font of the record's pixel height at the resolution (0: the default GUI font's size), weight and
// flags; an empty face takes the default GUI font's face.
wxFont MakeWxFont(const LOGFONTW& font, std::int32_t logPixelsY);
// The record of a font: its character height in pixels at the given resolution (negative), weight,
// flags and face.
void WxFontToLogFont(const wxFont& font, std::int32_t logPixelsY, LOGFONTW& out);
