// Number texts.
#include "base/number_text.h"

#include <cstring>
#include <string>

// Converts between numbers and wide text, and formats text into fixed buffers. Decimal output is
// built backwards from the last digit, while reading gathers an unsigned magnitude and applies
// sign and limits at the end. The hexadecimal functions share one digit test, and no function
// keeps state.
const WCHAR* Int64ToText(std::int64_t v, WCHAR* buf) {
    if (v == 0) {
        buf[0] = u'0';
        buf[1] = 0;
        return buf;
    }
    // Its positive counterpart does not fit the type, so it cannot be negated below. buf stays
    // untouched here: callers must use the returned pointer.
    if (v == INT64_MIN) return u"-9223372036854775808";
    // Room for a sign, 19 digits and the terminator.
    WCHAR digits[21];
    int i = 20;
    digits[i] = 0;
    std::uint64_t magnitude = v < 0 ? static_cast<std::uint64_t>(-v) : static_cast<std::uint64_t>(v);
    while (magnitude) {
        digits[--i] = static_cast<WCHAR>(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    if (v < 0) digits[--i] = u'-';
    // The terminator is copied too: for -42, i ends at 17 and four units are copied.
    std::memcpy(buf, digits + i, (21 - i) * sizeof(WCHAR));
    return buf;
}

std::int64_t TextToInt64(const WCHAR* text) {
    if (!text) return 0;
    while (*text >= 1 && *text <= 32) ++text;
    bool negative = false;
    if (*text == u'-') negative = true, ++text;
    else if (*text == u'+') ++text;
    std::uint64_t a = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        unsigned digit = *text - u'0';
        // Ten times this bound plus 5 is the largest unsigned 64-bit value, so the next step
        // cannot wrap round.
        if (a > 1844674407370955161ULL || (a == 1844674407370955161ULL && digit > 5))
            return negative ? INT64_MIN : INT64_MAX;
        a = a * 10 + digit;
    }
    if (negative) return a >= (1ULL << 63) ? INT64_MIN : -static_cast<std::int64_t>(a);
    return a > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(a);
}

namespace {
int HexValue(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}
}  // namespace

std::uint64_t HexTextToUInt64(const WCHAR* text) {
    std::uint64_t value = 0;
    for (; text && HexValue(*text) >= 0; ++text) value = value << 4 | static_cast<std::uint64_t>(HexValue(*text));
    return value;
}

bool IsHexDigitsText(const WCHAR* text) {
    if (!text || !*text) return false;
    for (; *text; ++text)
        if (HexValue(*text) < 0) return false;
    return true;
}

std::int64_t FormatTextToV(WCHAR* buf, std::int64_t bufUnits, const WCHAR* format, FormatArgs args) {
    if (!buf || bufUnits <= 0) return 0;
    std::u16string formatted;
    FormatWideAppend(formatted, format, args);
    std::int64_t n = static_cast<std::int64_t>(formatted.size());
    // One unit is kept back for the terminator.
    if (n > bufUnits - 1) n = bufUnits - 1;
    std::memcpy(buf, formatted.data(), static_cast<std::size_t>(n) * sizeof(WCHAR));
    buf[n] = 0;
    return n;
}
