// Case-insensitive searches: the first unit is matched folded, the rest by an n-unit comparison.
#include "base/text_search.h"

#include <string>

#include "base/wstring.h"
#include "base/text_length.h"
#include "port/wide_crt.h"

namespace {

// Positions 0 to length(text) - n of text; the caller makes sure n fits.
const WCHAR* FindFirstNoCase(const WCHAR* text, std::int64_t textLen, const WCHAR* pattern, std::int64_t n) {
    // Both callers turn away an empty pattern first, so there is a unit to fold here.
    const WCHAR first = AsciiToUpper(pattern[0]);
    // A text of 5 units and a pattern of 3 give the start positions 0, 1 and 2.
    for (std::int64_t i = 0; i + n <= textLen; ++i) {
        if (AsciiToUpper(text[i]) == first && _wcsnicmp(text + i, pattern, static_cast<std::size_t>(n)) == 0)
            return text + i;
    }
    return nullptr;
}

}  // namespace

bool EndsWithNoCase(const WCHAR* text, const WCHAR* suffix) {
    std::int64_t textLen = TextLength(text), n = TextLength(suffix);
    if (n == 0) return true;
    // Without this test the tail compared below would start before text.
    if (n > textLen) return false;
    // "report.TXT" and ".txt" give 10 - 4 = 6, so the comparison starts at the dot.
    return _wcsicmp(text + textLen - n, suffix) == 0;
}

const WCHAR* FindTextNoCase(const WCHAR* text, const WCHAR* pattern) {
    std::int64_t n = TextLength(pattern);
    if (n == 0) return text;
    std::int64_t textLen = TextLength(text);
    return n > textLen ? nullptr : FindFirstNoCase(text, textLen, pattern, n);
}

const WCHAR* FindSubText(const WCHAR* text, const WCHAR* pattern, std::int64_t n) {
    if (n < 0) n = TextLength(pattern);
    // Unlike in FindTextNoCase, an empty pattern finds nothing here.
    if (n <= 0) return nullptr;
    std::int64_t textLen = TextLength(text);
    return n > textLen ? nullptr : FindFirstNoCase(text, textLen, pattern, n);
}

bool IsInSlashList(const WCHAR* list, const WCHAR* name) {
    std::int64_t n = TextLength(name);
    // An empty name is refused, so the empty item in "a//b" can never match.
    if (n == 0 || TextLength(list) == 0) return false;
    for (const WCHAR* item = list;;) {
        const WCHAR* slash = wcschr(item, u'/');
        std::int64_t itemLen = slash ? slash - item : TextLength(item);
        // The lengths must agree first, or "ab" would match the beginning of the item "abc".
        if (itemLen == n && _wcsnicmp(item, name, static_cast<std::size_t>(n)) == 0) return true;
        if (!slash) return false;
        item = slash + 1;
    }
}

std::int64_t CountChar(const WCHAR* text, std::int64_t n, WCHAR ch) {
    std::int64_t count = 0;
    // A zero unit does not stop the count, so n must stay within the text; a null text counts 0.
    for (std::int64_t i = 0; text && i < n; ++i) count += text[i] == ch;
    return count;
}

const WCHAR* FindPlainTextInRange(const WCHAR* start, const WCHAR* end, const WCHAR* text) {
    if (IsEmptyText(text) || !start || !end) return nullptr;
    const std::int64_t length = static_cast<std::int64_t>(std::char_traits<WCHAR>::length(text));
    // Comparing the distance left keeps p + length from passing end, and a start beyond end finds
    // nothing.
    for (const WCHAR* p = start; end - p >= length; ++p)
        if (std::char_traits<WCHAR>::compare(p, text, static_cast<std::size_t>(length)) == 0) return p;
    return nullptr;
}

namespace {

bool IsAsciiLetterOrUnderscore(WCHAR ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_';
}
bool IsAsciiNamePart(WCHAR ch) { return IsAsciiLetterOrUnderscore(ch) || (ch >= u'0' && ch <= u'9'); }

}  // namespace

// For "x = foo.bar" with end on the "r", the first round accepts "bar" and the second "foo"; the
// result is the blank before "foo". A run that begins at start gives start - 1, so the result may
// lie outside the range.
const WCHAR* FindDottedNameStart(const WCHAR* end, const WCHAR* start) {
    if (!end || !start || end < start || !IsAsciiNamePart(*end)) return nullptr;
    const WCHAR* runStart = nullptr;  // the first character of the accepted run
    const WCHAR* p = end;
    while (true) {
        const WCHAR* last = p;
        while (p >= start && IsAsciiNamePart(*p)) --p;
        // The identifier is p + 1 .. last; it must begin with a letter or "_".
        const WCHAR* first = p + 1;
        while (first <= last && !IsAsciiLetterOrUnderscore(*first)) ++first;
        // A part of digits only is not accepted: in "1.ab" the run stays "ab".
        if (first > last) break;
        runStart = first;
        if (first != p + 1) break;  // digits before the identifier's start end the run
        // A dot joins two parts only when a name character within the range stands before it.
        if (p < start || *p != u'.' || p - 1 < start || !IsAsciiNamePart(p[-1])) break;
        --p;
    }
    return runStart ? runStart - 1 : nullptr;
}
