/*
 * Escapes text for resources and reads colours written as "#" and hexadecimal digits. The escaping
 * turns special characters into numeric character references, while a backslash and the character
 * after it pass through unchanged. The colour parser is independent of it and reports failure by
 * its result, with white left in the output.
 */
#include "platforms/android/resource_text.h"

namespace {

bool IsXmlSpecial(char16_t c) {
    switch (c) {
    case u' ': case u'"': case u'%': case u'&': case u'\'': case u':': case u'<': case u'>': case u'@':
        return true;
    default:
        return false;
    }
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

std::u16string EscapeResourceText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\\') {
            out += c;
            if (i + 1 < text.size()) out += text[++i];
        } else if (IsXmlSpecial(c)) {
            out += u"&#";
            // A space is written as 160, the no-break space; other characters keep their own code,
            // such as 60 for a less-than sign.
            for (char ch : std::to_string(c == u' ' ? 160 : c)) out += static_cast<char16_t>(ch);
            out += u';';
        } else {
            out += c;
        }
    }
    return out;
}

bool ParseColorText(std::u16string_view text, std::uint32_t* colour) {
    if (colour) *colour = 0xFFFFFF;
    const std::size_t digits = text.size() - 1;
    if (text.empty() || text[0] != u'#' || (digits != 3 && digits != 4 && digits != 6 && digits != 8)) return false;
    int values[8];
    for (std::size_t i = 0; i < digits; ++i)
        if ((values[i] = HexDigit(text[i + 1])) < 0) return false;
    std::uint32_t red, green, blue;
    // Skips the leading alpha digits: one of four, two of eight.
    const int* rgb = values + (digits == 4 || digits == 8 ? 1 : 0) * (digits / 4);
    if (digits <= 4) {
        // Times 17 repeats a digit: F is 15, and 15 * 17 = 255.
        red = rgb[0] * 17;
        green = rgb[1] * 17;
        blue = rgb[2] * 17;
    } else {
        red = rgb[0] * 16 + rgb[1];
        green = rgb[2] * 16 + rgb[3];
        blue = rgb[4] * 16 + rgb[5];
    }
    // Red takes the lowest byte: "#FF8000" gives 0x0080FF.
    if (colour) *colour = red | green << 8 | blue << 16;
    return true;
}
