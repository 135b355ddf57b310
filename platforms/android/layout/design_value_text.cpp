// Value texts of layout metadata.
#include "platforms/android/layout/design_value_text.h"

#include <cstdlib>
#include <limits>


namespace {

// Converts the short value texts found in layout tables into typed values, and tests or trims
// them. The readers answer false for text they refuse and leave the message to the caller. Each
// one judges the text as given, without trimming it first, so a stray blank makes a number or
// Boolean word invalid.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
int HexValue(char16_t c) {
    if (IsDigit(c)) return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

bool ReadDesignBoolean(const std::u16string& text, bool* value) {
    // Empty text counts as true, so a flag row with no value switches its flag on. The words are
    // case-sensitive: "True" is refused and leaves *value untouched.
    if (text.empty() || text == u"1" || text == u"true" || text == u"真") {
        *value = true;
        return true;
    }
    if (text == u"0" || text == u"false" || text == u"假") {
        *value = false;
        return true;
    }
    return false;
}

bool ReadDesignInteger(const std::u16string& text, std::int64_t* value) {
    std::uint64_t magnitude = 0;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        for (std::size_t i = 2; i < text.size(); ++i) {
            const int digit = HexValue(text[i]);
            // The test comes before the shift, as four more bits would push set bits out at the
            // top. Leading zeros cost nothing, and "0xFFFFFFFFFFFFFFFF" is accepted and reads as
            // -1.
            if (digit < 0 || magnitude > (std::numeric_limits<std::uint64_t>::max() >> 4)) return false;
            magnitude = magnitude << 4 | static_cast<std::uint64_t>(digit);
        }
        *value = static_cast<std::int64_t>(magnitude);
        return true;
    }
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == u'-';
    if (!text.empty() && (text[0] == u'-' || text[0] == u'+')) i = 1;
    if (i == text.size()) return false;
    // The negative range reaches one further than the positive, so -9223372036854775808 is
    // accepted while the same digits without the sign are refused.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
        const std::uint64_t digit = text[i] - u'0';
        // Rearranged from magnitude * 10 + digit > limit so that the test itself cannot overflow.
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    *value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

bool ReadDesignDecimal(const std::u16string& text, double* value) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    // Asking for a digit here keeps out forms strtod would take, such as "inf", "nan", ".5" or
    // leading blanks.
    if (i == text.size() || !IsDigit(text[i])) return false;
    std::string narrow;
    for (char16_t c : text) {
        if (c > 0x7F) return false;
        narrow.push_back(static_cast<char>(c));
    }
    char* end = nullptr;
    *value = std::strtod(narrow.c_str(), &end);
    // The whole text must be consumed: for "1.5dp" strtod stops after three of five characters, so
    // it is refused.
    return end == narrow.c_str() + narrow.size();
}

bool IsDesignColorText(const std::u16string& text) {
    // For empty text this wraps to a huge number, but the empty test on the next line refuses the
    // text before digits is looked at.
    const std::size_t digits = text.size() - 1;
    if (text.empty() || text[0] != u'#' || (digits != 3 && digits != 4 && digits != 6 && digits != 8)) return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (HexValue(text[i]) < 0) return false;
    return true;
}

std::u16string TrimDesignText(const std::u16string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] <= u' ') ++first;
    while (last > first && text[last - 1] <= u' ') --last;
    return text.substr(first, last - first);
}
