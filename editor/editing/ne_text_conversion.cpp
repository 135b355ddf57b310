/*
 * Turns a selected piece of text into another form according to a command number, and words the
 * message for a refused number conversion. Number commands parse the whole input first and write
 * the result only once the parse succeeds, so a failure leaves the output alone. The case and
 * width commands work one UTF-16 unit at a time, and half-width conversion also tracks quotes and
 * comments as it scans. No state is kept between calls.
 */
#include "editor/editing/ne_text_conversion.h"

#include <cstdint>
#include <cstdio>

#include "base/text_escape.h"
#include "base/wstring.h"

namespace {

// Gives 0 to 15 for a hexadecimal digit of either case and -1 otherwise; decimal callers must also
// refuse values above 9.
int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// A decimal integer with an optional sign, within the signed 64-bit range.
bool ParseDecimal(const std::u16string& text, std::int64_t& out) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == u'-';
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) ++i;
    if (i == text.size()) return false;
    // The magnitude is gathered unsigned: the negative range reaches one further than the positive.
    const std::uint64_t limit = negative ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        // Testing before multiplying keeps the value from passing the limit. With
        // 922337203685477580 gathered, a next digit 8 is refused for a positive number, since
        // (limit - 8) / 10 ends in 579, but accepted after a minus sign.
        if (digit < 0 || digit > 9 || value > (limit - std::uint64_t(digit)) / 10) return false;
        value = value * 10 + std::uint64_t(digit);
    }
    // Negating while unsigned lets a magnitude of 2^63 become INT64_MIN without signed overflow.
    out = negative ? std::int64_t(~value + 1) : std::int64_t(value);
    return true;
}

// Hexadecimal digits after an optional "0x", at most 64 bits of value.
bool ParseHex(const std::u16string& text, std::uint64_t& out) {
    std::size_t i = text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') ? 2 : 0;
    // An empty text or a bare "0x" has no digits and is refused.
    if (i == text.size()) return false;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        // A set bit among the top four would be lost by the shift. Leading zeros leave them clear,
        // so more than 16 digits can still pass.
        if (digit < 0 || value >> 60) return false;
        value = value << 4 | std::uint64_t(digit);
    }
    out = value;
    return true;
}

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

char16_t ToFullWidth(char16_t c) {
    if (c == u' ') return u'\u3000';
    // The full stop becomes the ideographic one, not U+FF0E; other printable characters shift by a
    // fixed distance, so "A" (65) becomes U+FF21.
    if (c == u'.') return u'\u3002';
    return c >= 33 && c <= 126 ? char16_t(c - 33 + 0xFF01) : c;
}

char16_t ToHalfWidth(char16_t c) {
    if (c == u'\u3000') return u' ';
    if (c == u'\u3002') return u'.';
    return c >= 0xFF01 && c <= 0xFF5E ? char16_t(c - 0xFF01 + 33) : c;
}

// Outside quoted literals and before a "//", full-width forms go back to ASCII.
std::u16string HalfWidthOutsideLiterals(const std::u16string& in) {
    std::u16string out = in;
    char16_t quote = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char16_t c = out[i];
        if (quote) {
            // Skips the escaped character, so a backslash before a quote does not end the literal.
            if (c == u'\\') ++i;
            else if (c == quote) quote = 0;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (c == u'/' && i + 1 < out.size() && out[i + 1] == u'/') break;
        out[i] = ToHalfWidth(c);
        // A full-width quote opens a literal once it is a quote.
        if (out[i] == u'"' || out[i] == u'\'') quote = out[i];
    }
    return out;
}

}  // namespace

bool ConvertSelectedText(int command, const std::u16string& in, std::u16string& out) {
    switch (command) {
        case kConvertToString: {
            CMMem buffer;
            out = in.empty() ? u"" : u"\"" + std::u16string(EscapeCText(in.data(), in.data() + in.size(), buffer)) + u"\"";
            return true;
        }
        case kConvertToUpper:
        case kConvertToLower:
            out = in;
            for (char16_t& c : out) {
                if (command == kConvertToUpper && c >= u'a' && c <= u'z') c = char16_t(c - 32);
                if (command == kConvertToLower && c >= u'A' && c <= u'Z') c = char16_t(c + 32);
            }
            return true;
        case kConvertToHex: {
            std::int64_t value = 0;
            if (!ParseDecimal(in, value)) return false;
            // Room for 16 digits and the terminator; a negative value prints as its two's
            // complement, -1 as sixteen F's.
            char digits[17];
            std::snprintf(digits, sizeof digits, "%llX", static_cast<unsigned long long>(value));
            out = u"0x" + Ascii(digits);
            return true;
        }
        case kConvertToDecimal: {
            std::uint64_t value = 0;
            if (!ParseHex(in, value)) return false;
            // Reading the bits as signed reverses the hexadecimal command: 0xFFFFFFFFFFFFFFFF
            // gives -1.
            out = Ascii(std::to_string(static_cast<std::int64_t>(value)));
            return true;
        }
        case kConvertToFullWidth:
            out = in;
            for (char16_t& c : out) c = ToFullWidth(c);
            return true;
        case kConvertToHalfWidth: out = HalfWidthOutsideLiterals(in); return true;
        default: return false;
    }
}

std::u16string ConversionErrorText(int command, const std::u16string& in) {
    CWString text;
    // The message names the expected input form, so conversion to hexadecimal complains about
    // decimal text.
    if (command == kConvertToHex) text.Format(u"\a所选中文本\"%s\"不为有效的十进制数值文本", in.c_str());
    else text.Format(u"\a所选中文本\"%s\"不为有效的十六进制数值文本", in.c_str());
    return text.GetText();
}
