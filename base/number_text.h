// Decimal and hexadecimal number texts; integer reading saturates instead of overflowing.
#pragma once

#include <cstdint>

#include "port/win_types.h"
#include "port/wide_format.h"

// The decimal text of v in buf (21 units), returned; the smallest value returns a static text.
const WCHAR* Int64ToText(std::int64_t v, WCHAR* buf);
// Blanks, an optional sign, decimal digits; saturates at the limits of the signed 64-bit range.
std::int64_t TextToInt64(const WCHAR* text);
// Leading hexadecimal digits, no prefix; more than 16 digits keep the last 64 bits.
std::uint64_t HexTextToUInt64(const WCHAR* text);
bool IsHexDigitsText(const WCHAR* text);

// printf-style formatting into a caller buffer of bufUnits units (terminator included); the text is
// cut to fit. Returns the number of units written, without the terminator.
std::int64_t FormatTextToV(WCHAR* buf, std::int64_t bufUnits, const WCHAR* format, FormatArgs args);
template <typename... A>
std::int64_t FormatTextTo(WCHAR* buf, std::int64_t bufUnits, const WCHAR* format, const A&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return FormatTextToV(buf, bufUnits, format, FormatArgs(list, sizeof...(A)));
}
