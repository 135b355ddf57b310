// The number dialog's check of a typed value.
#include "platforms/windows/plugin/number_input_check.h"

#include <limits>

#include "base/text_escape.h"

namespace {

// Turns a typed text into either a normalised result or the number of the message that refuses it.
// CheckNumberInput trims the text, settles the empty case and passes the rest on by kind: to the
// character check, the decimal syntax check or the integer check. Integers are parsed as a sign
// and an unsigned magnitude, so the range can be tested before a signed value is formed.
constexpr int kHintChar = 201;
constexpr int kHintHex = 202;
constexpr int kErrorEmpty = 434;
constexpr int kErrorDecimal = 435;
constexpr int kErrorInteger = 436;
constexpr int kErrorCharacter = 437;
constexpr int kErrorRange = 438;

bool IsDigit(char16_t c, int base) {
    if (c >= u'0' && c <= u'9') return c - u'0' < base;
    return base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
}

// Valid only for a character IsDigit has accepted. Setting bit 0x20 folds capitals to small
// letters: 'F' (0x46) becomes 'f' (0x66) and gives 15.
int DigitValue(char16_t c) {
    if (c <= u'9') return c - u'0';
    return (c | 0x20) - u'a' + 10;
}

std::size_t SkipDigits(const std::u16string& text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at], 10)) ++at;
    return at;
}

std::u16string DecimalText(std::int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Whether -magnitude (negative) or magnitude lies in the range.
bool IsInRange(bool negative, std::uint64_t magnitude, const NumberRange& range) {
    // Negative zero is treated as plain zero, so "-0" passes even for a kind whose lowest value is
    // 0.
    if (negative && magnitude != 0) {
        // -low as an unsigned magnitude; low is never above 0 for a negative bound.
        if (range.low >= 0) return false;
        // Adding 1 before the negation keeps the lowest 64-bit value from overflowing. For a low
        // of -128 this is 127 + 1 = 128, so a magnitude of 128 passes and 129 does not.
        return magnitude <= static_cast<std::uint64_t>(-(range.low + 1)) + 1;
    }
    return range.high >= 0 && magnitude <= static_cast<std::uint64_t>(range.high);
}

// The magnitude must have passed IsInRange. For 2^63 with a minus sign, magnitude - 1 still fits
// the signed type; negating it and taking 1 more reaches the lowest value without overflow.
std::int64_t SignedValue(bool negative, std::uint64_t magnitude) {
    if (!negative) return static_cast<std::int64_t>(magnitude);
    return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
}

NumberInputCheck Refused(int error) {
    NumberInputCheck check;
    check.error = error;
    return check;
}

NumberInputCheck CheckCharacter(const std::u16string& text) {
    WCHAR character = 0;
    const WCHAR* end = text.data() + text.size();
    // The parse must end exactly at the end of the text: anything left over after the first
    // character or escape refuses the input.
    if (ParseEscapedChar(text.data(), end, character) != end) return Refused(kErrorCharacter);
    NumberInputCheck check;
    check.result.assign(1, character);
    return check;
}

NumberInputCheck CheckInteger(const std::u16string& text, int kind) {
    bool negative = false, overflow = false;
    std::uint64_t magnitude = 0;
    const bool parsed = ParseInputInteger(text, negative, magnitude, overflow);
    // A failed parse with overflow set is still a well-formed integer, so it goes on to the range
    // message below, which names the bounds.
    if (!parsed && !overflow) return Refused(kErrorInteger);
    const NumberRange range = IntegerKindRange(kind);
    if (overflow || !IsInRange(negative, magnitude, range)) {
        NumberInputCheck check = Refused(kErrorRange);
        check.low = DecimalText(range.low);
        check.high = DecimalText(range.high);
        return check;
    }
    NumberInputCheck check;
    check.result = DecimalText(SignedValue(negative, magnitude));
    return check;
}

}  // namespace

NumberRange IntegerKindRange(int kind) {
    switch (kind) {
        case kNumberKindInt8:
            return {-128, 127};
        case kNumberKindInt16:
            return {-32768, 32767};
        case kNumberKindInt32:
            return {-2147483648LL, 2147483647};
        case kNumberKindNonNegativeInt32:
            return {0, 2147483647};
        default:
            return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }
}

int NumberKindHint(int kind) {
    if (kind == kNumberKindChar) return kHintChar;
    return kind == kNumberKindDecimal ? 0 : kHintHex;
}

bool ParseInputInteger(const std::u16string& text, bool& negative, std::uint64_t& magnitude, bool& overflow) {
    negative = false;
    magnitude = 0;
    overflow = false;
    std::size_t at = 0;
    int base = 10;
    // More than two characters are needed, so "0x" alone is read as decimal and fails at the 'x'.
    // The sign is looked for only in the other branch, so "-0x10" fails in the same way.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        at = 2;
    } else if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        at = 1;
    }
    if (at >= text.size()) return false;
    for (; at < text.size(); ++at) {
        if (!IsDigit(text[at], base)) {
            // A bad character outweighs an earlier overflow: the text is then no integer at all,
            // and the caller must not report it as out of range.
            overflow = false;
            return false;
        }
        const std::uint64_t digit = static_cast<std::uint64_t>(DigitValue(text[at]));
        // The test comes before the multiplication so that nothing wraps. In base 10 with digit 6
        // the limit is 1844674407370955160, so a magnitude of 1844674407370955161 overflows, while
        // digit 5 would still fit. After an overflow the loop only checks the remaining
        // characters.
        if (magnitude >
            (std::numeric_limits<std::uint64_t>::max() - digit) / static_cast<std::uint64_t>(base))
            overflow = true;
        else if (!overflow)
            magnitude = magnitude * static_cast<std::uint64_t>(base) + digit;
    }
    return !overflow;
}

bool IsDecimalNumberText(const std::u16string& text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) ++at;
    const std::size_t whole = SkipDigits(text, at);
    std::size_t digits = whole - at;
    at = whole;
    if (at < text.size() && text[at] == u'.') {
        const std::size_t fraction = SkipDigits(text, at + 1);
        // The point itself is not counted. "5." and ".5" each have one digit and pass; "." has
        // none and is refused below.
        digits += fraction - at - 1;
        at = fraction;
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) ++at;
        const std::size_t exponent = SkipDigits(text, at);
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (exponent == at) return false;
        at = exponent;
    }
    return at == text.size();
}

NumberInputCheck CheckNumberInput(const WCHAR* text, int kind, unsigned flags) {
    CWString trimmed(text ? text : u"");
    trimmed.Trim();
    const std::u16string value(trimmed.GetText());
    if (value.empty()) {
        // The default check has error 0 and an empty result, so an accepted empty input looks like
        // an accepted value with no text.
        if (flags & kNumberInputEmptyAccepted) return {};
        return Refused(kErrorEmpty);
    }
    if (kind == kNumberKindChar) return CheckCharacter(value);
    if (kind == kNumberKindDecimal) {
        if (!IsDecimalNumberText(value)) return Refused(kErrorDecimal);
        NumberInputCheck check;
        check.result = value;
        return check;
    }
    return CheckInteger(value, kind);
}
