/*
 * Trims, compares, reads numbers from and quotes the text that dialog forms take in.
 */
#include "editor/dialogs/form_text.h"

#include <algorithm>

#include "base/wstring.h"
#include "model/literal_text.h"

namespace {
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
}  // namespace

std::u16string TrimBlanks(std::u16string_view text) {
    // The second loop stops at first, so a text of blanks only gives an empty result.
    std::size_t first = 0, last = text.size();
    while (first < last && text[first] <= 0x20) ++first;
    while (last > first && text[last - 1] <= 0x20) --last;
    return std::u16string(text.substr(first, last - first));
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    // The lengths are compared first, as std::equal reads b for the whole length of a.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return LowerAscii(x) == LowerAscii(y); });
}


// Stops at the first unit that is no digit: " -12x" gives -12, and "x" gives 0.
std::int64_t LeadingInteger(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] <= 0x20) ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    std::int64_t value = 0;
    // The cap is applied at every digit, so the next value * 10 + 9 still fits in 64 bits however
    // long the input is.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), INT64_MAX / 16);
    return negative ? -value : value;
}

std::u16string QuotedText(const std::u16string& text) {
    CWString out;
    return QuoteTextLiteral(text.c_str(), out);
}
