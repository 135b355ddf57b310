// Fonts as settings store them: one line "face, size, bold, italic, underline, strikeout, escapement"
// with the size in points; read into and written from the logical-font record.
#pragma once

#include "base/wstring.h"
#include "ui/log_font.h"

class ITextMetrics;

// Fills font from the text, starting from base: null takes the system's user-interface font at
// 9 points, base == &font keeps font as it is. The height is stored negative (a character height).
void ParseFontText(const WCHAR* text, const LOGFONTW* base, LOGFONTW& font);
// out becomes the font's text; returns out's text.
const WCHAR* FormatFontText(const LOGFONTW& font, CWString& out);

// The same on a given device: its resolution converts points and pixels, and its user-interface font
// is the start for a null base.
void ParseFontTextOn(const ITextMetrics& device, const WCHAR* text, const LOGFONTW* base, LOGFONTW& font);
const WCHAR* FormatFontTextAtDpi(const LOGFONTW& font, std::int32_t dpi, CWString& out);
