// Number texts of program text: integer, 64-bit, real and list parsing; hexadecimal digit texts.
#include "model/number_parse.h"

#include <cstring>

#include "base/hashed_text.h"
#include "base/number_text.h"
#include "base/wstring.h"
#include "port/wide_crt.h"

namespace {

// Checks number texts in full before converting them, and formats values as hexadecimal digits.
// The integer parsers try the 0x form first and then an optionally signed decimal, setting the out
// value to 0 before anything can fail. They differ in range: one converts decimals as int, one as
// 64 bits, and one refuses values that do not fit. The list parser does no checking, and the
// formatters share one digit writer.
bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(WCHAR c) { return c <= 0x20; }

// The digits of a hexadecimal text after its "0x" prefix, or null when the text is not one.
const WCHAR* HexDigitsOf(const WCHAR* text) {
    // The second unit is read only after a leading 0, so an empty text is not read past its
    // terminator.
    if (!text || text[0] != u'0' || (text[1] != u'x' && text[1] != u'X')) return nullptr;
    return IsHexDigitsText(text + 2) ? text + 2 : nullptr;
}

bool IsDecimalText(const WCHAR* text) {
    if (!text) return false;
    if (*text == u'+' || *text == u'-') ++text;
    // The digits test refuses an empty text, so a sign alone is not a number.
    return IsDigitsText(text);
}

const WCHAR* HexDigitsText(std::uint64_t value, int width, int typeDigits, WCHAR* buf) {
    static const WCHAR kZero[] = u"0";
    // Zero returns a static "0" whatever the width and leaves buf untouched, so callers must use
    // the returned pointer.
    if (value == 0) return kZero;
    int significant = typeDigits;
    while (significant > 1 && (value >> ((significant - 1) * 4)) == 0) --significant;
    // width is a minimum, capped at typeDigits, and significant digits are not cut. With 0x1A2 and
    // typeDigits 8, width 6 gives 0001A2, width 2 gives 1A2 and width 20 gives 000001A2.
    int digits = width > significant ? (width < typeDigits ? width : typeDigits) : significant;
    for (int i = 0; i < digits; ++i)
        buf[i] = static_cast<WCHAR>("0123456789ABCDEF"[(value >> ((digits - 1 - i) * 4)) & 0xF]);
    buf[digits] = 0;
    return buf;
}

}  // namespace

bool IsDigitsText(const WCHAR* text) {
    if (IsEmptyText(text)) return false;
    for (; *text; ++text)
        if (!IsDigit(*text)) return false;
    return true;
}

bool IsIntegerText(const WCHAR* text) { return HexDigitsOf(text) || IsDecimalText(text); }

bool ParseIntegerText(const WCHAR* text, std::int64_t& out) {
    out = 0;
    if (const WCHAR* hex = HexDigitsOf(text)) {
        out = static_cast<std::int64_t>(HexTextToUInt64(hex));
        return true;
    }
    if (!IsDecimalText(text)) return false;
    // Decimals are converted as int, whereas the hexadecimal branch can fill all 64 bits.
    out = _wtoi(text);
    return true;
}

bool ParseInt64Text(const WCHAR* text, std::int64_t& out, int* outHex) {
    out = 0;
    if (outHex) *outHex = 0;
    if (const WCHAR* hex = HexDigitsOf(text)) {
        out = static_cast<std::int64_t>(HexTextToUInt64(hex));
        if (outHex) *outHex = 1;
        return true;
    }
    if (!IsDecimalText(text)) return false;
    out = TextToInt64(text);
    return true;
}

bool ParseExactInt64Text(const WCHAR* text, std::int64_t& out) {
    out = 0;
    if (const WCHAR* hex = HexDigitsOf(text)) {
        while (*hex == u'0') ++hex;
        // Leading zeros are already skipped, so only significant digits count; sixteen fill 64
        // bits, and sixteen F digits give -1.
        if (WideLength(hex) > 16) return false;
        out = static_cast<std::int64_t>(HexTextToUInt64(hex));
        return true;
    }
    if (!IsDecimalText(text)) return false;
    const bool negative = *text == u'-';
    if (*text == u'+' || *text == u'-') ++text;
    // The negative side reaches one further: 2^63 against 2^63 - 1.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    std::uint64_t value = 0;
    for (; *text; ++text) {
        const unsigned digit = *text - u'0';
        // Tests before multiplying, so value cannot overflow. For 9223372036854775808 the last
        // step has value 922337203685477580 and digit 8: the positive bound is 922337203685477579,
        // so it is refused, while with a minus sign the bound is 922337203685477580 and it passes.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    // Negating as unsigned also handles 2^63, which has no positive int64 form.
    out = negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
    return true;
}

bool ParseDoubleText(const WCHAR* text, double& out) {
    out = 0;
    if (!text) return false;
    const WCHAR* p = text;
    if (*p == u'+' || *p == u'-') ++p;
    // A digit must come before the point, so ".5" is refused while "5." is accepted.
    if (!IsDigit(*p)) return false;
    bool point = false;
    // A second point ends the loop and then fails as an unexpected unit.
    for (++p; IsDigit(*p) || (*p == u'.' && !point); ++p) point = point || *p == u'.';
    if (*p == u'E' || *p == u'e') {
        ++p;
        if (*p == u'+' || *p == u'-') ++p;
        if (!IsDigitsText(p)) return false;
    } else if (*p) {
        return false;
    }
    out = _wtof(text);
    return true;
}

std::int64_t ParseIntListText(const WCHAR* text, CMMem& out) {
    out.EmptyKeepingBlock();
    if (IsEmptyText(text)) return 0;
    CWString part;
    for (const WCHAR* p = text;;) {
        const WCHAR* comma = wcschr(p, u',');
        const WCHAR* end = comma ? comma : p + wcslen(p);
        while (p < end && IsBlank(*p)) ++p;
        const WCHAR* last = end;
        while (last > p && IsBlank(last[-1])) --last;
        part.AssignN(p, last - p);
        // Items are not validated: an empty one becomes 0, so "1,,3" gives 1, 0, 3 and "1," gives
        // two items.
        std::int32_t value = _wtoi(part.GetText());
        out.Append(&value, sizeof(value));
        if (!comma) break;
        p = comma + 1;
    }
    return out.GetSize() / static_cast<std::int64_t>(sizeof(std::int32_t));
}

const WCHAR* FormatHex64Text(std::uint64_t value, int width, WCHAR* buf, std::int64_t bufUnits) {
    // Sixteen digits and the terminator need 17 units; the 32-bit form needs 9 for the same
    // reason.
    if (!buf || bufUnits < 17) return kEmptyText;
    return HexDigitsText(value, width, 16, buf);
}

const WCHAR* FormatHex32Digits(std::uint32_t value, int width, WCHAR* buf, std::int64_t bufUnits) {
    if (!buf || bufUnits < 9) return kEmptyText;
    return HexDigitsText(value, width, 8, buf);
}

const WCHAR* FormatHex16Digits(std::uint32_t value, WCHAR* buf) {
    // No size is passed, so buf must hold at least 5 units.
    return HexDigitsText(value & 0xFFFF, 0, 4, buf);
}

const WCHAR* FormatHex8Digits(std::uint32_t value, WCHAR* buf) {
    // buf must hold at least 3 units here.
    return HexDigitsText(value & 0xFF, 0, 2, buf);
}
