/*
 * Finds lines, plain-text matches, names and web addresses in text held by the caller, mostly by
 * returning pointers into that text rather than copies. FindTextInBuffer compares the pattern at
 * each start and lets IsOnWordBoundary turn down matches inside longer names. FindUrlAt measures
 * an address forward from its scheme, while GetUrlAtPosition begins at a position within the text,
 * looks for a colon on either side and has FindUrlAt measure from the scheme before that colon.
 * The functions share no state, so they can be called in any order.
 */
#include "model/editor_text_helpers.h"

#include "base/mem.h"
#include "base/name_rules.h"

namespace {

bool IsAsciiLetter(WCHAR c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
bool IsSchemeStart(WCHAR c) { return IsAsciiLetter(c) || c == u'_'; }
bool IsSchemeChar(WCHAR c) { return IsSchemeStart(c) || IsAsciiDigit(c); }

// Folds by the fixed distance of 32 ("a" is 97, "A" is 65). Letters outside a-z must match exactly
// even when case is ignored.
WCHAR FoldAscii(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - 32) : c; }

bool MatchesAt(const WCHAR* at, const WCHAR* pattern, std::int64_t n, bool ignoreCase) {
    for (std::int64_t i = 0; i < n; ++i) {
        if (at[i] == pattern[i]) continue;
        if (!ignoreCase || FoldAscii(at[i]) != FoldAscii(pattern[i])) return false;
    }
    return true;
}

std::int64_t TextLength(const WCHAR* text) {
    std::int64_t n = 0;
    while (text[n]) ++n;
    return n;
}

// The start of the ASCII name (letter or "_" first) that ends at pos, or null.
const WCHAR* ScanAsciiNameBackward(const WCHAR* pos, const WCHAR* lowerBound) {
    // Returns the name's first unit, not the one before it as ScanNameBackward does. Being ASCII
    // only, it stops at a non-ASCII letter written directly before a scheme instead of taking it
    // into the scheme.
    if (pos < lowerBound || !IsSchemeChar(*pos)) return nullptr;
    const WCHAR* q = pos;
    while (q > lowerBound && IsSchemeChar(q[-1])) --q;
    return IsSchemeStart(*q) ? q : nullptr;
}

// An address whose scheme ends at the colon, copied when it covers pos.
bool TakeUrlThroughColon(const WCHAR* first, const WCHAR* last, const WCHAR* colon, const WCHAR* pos,
                         CMMem* out) {
    // The distance test comes first because colon[1] and colon[2] may be read only when they lie
    // before last.
    if (last - colon < 3 || colon[1] != u'/' || colon[2] != u'/') return false;
    const WCHAR* start = ScanAsciiNameBackward(colon - 1, first);
    if (!start) return false;
    const std::int64_t length = FindUrlAt(start, last, nullptr, nullptr);
    if (length == 0 || pos < start || pos >= start + length) return false;
    if (out) {
        out->EmptyKeepingBlock();
        out->Append(start, length * static_cast<std::int64_t>(sizeof(WCHAR)));
        const WCHAR zero = 0;
        out->Append(&zero, sizeof zero);
    }
    return true;
}

}  // namespace

bool IsOnWordBoundary(const WCHAR* text, std::int64_t textLength, std::int64_t start, const WCHAR* pattern,
                      std::int64_t n) {
    // n must be at least 1, since pattern[n - 1] is read below; FindTextInBuffer turns an empty
    // pattern away before it gets here.
    if (IsIdentifierChar(pattern[0]) && start > 0 && IsIdentifierChar(text[start - 1])) return false;
    if (IsIdentifierChar(pattern[n - 1]) && start + n < textLength && IsIdentifierChar(text[start + n]))
        return false;
    return true;
}

const WCHAR* FindTextLine(const WCHAR* text, std::int64_t n, std::int64_t* length) {
    const WCHAR* p = text;
    for (std::int64_t line = 0; line < n; ++line) {
        while (*p && *p != u'\n') ++p;
        if (!*p) return nullptr;
        ++p;
    }
    if (length) {
        const WCHAR* e = p;
        while (*e && *e != u'\n' && *e != u'\r') ++e;
        *length = e - p;
    }
    return p;
}

const WCHAR* FindTextInBuffer(const WCHAR* text, std::int64_t textLength, const WCHAR* pattern,
                              std::int64_t patternLength, bool ignoreCase, bool wholeWord, bool backward) {
    if (!text || !pattern) return nullptr;
    if (textLength < 0) textLength = TextLength(text);
    if (patternLength < 0) patternLength = TextLength(pattern);
    if (patternLength == 0 || patternLength > textLength) return nullptr;
    const std::int64_t lastStart = textLength - patternLength;
    for (std::int64_t i = 0; i <= lastStart; ++i) {
        // With 10 units of text and a pattern of 3, lastStart is 7 and a backward search tries 7
        // down to 0.
        const std::int64_t start = backward ? lastStart - i : i;
        if (!MatchesAt(text + start, pattern, patternLength, ignoreCase)) continue;
        if (wholeWord && !IsOnWordBoundary(text, textLength, start, pattern, patternLength)) continue;
        return text + start;
    }
    return nullptr;
}

const WCHAR* ScanNameBackward(const WCHAR* pos, const WCHAR* lowerBound) {
    if (pos < lowerBound || !IsIdentifierChar(*pos)) return nullptr;
    const WCHAR* q = pos;
    while (q >= lowerBound && IsIdentifierChar(*q)) --q;
    // The loop stops one unit before the name, so q[1] is its first character.
    return IsAsciiDigit(q[1]) ? nullptr : q;
}

bool IsUrlChar(WCHAR c) {
    if (IsAsciiLetter(c) || IsAsciiDigit(c)) return true;
    for (const char16_t* p = u"-_.~!*'();:@&=+$,/?#[]%"; *p; ++p)
        if (*p == c) return true;
    return false;
}

std::int64_t FindUrlAt(const WCHAR* p, const WCHAR* last, const WCHAR** next, std::int64_t* schemeLength) {
    if (schemeLength) *schemeLength = 0;
    if (p >= last || !IsSchemeStart(*p)) {
        if (!next) return 0;
        const WCHAR* q = p;
        while (q < last && !IsSchemeStart(*q)) ++q;
        *next = q;
        return 0;
    }
    const WCHAR* q = p + 1;
    while (q < last && IsSchemeChar(*q)) ++q;
    if (last - q < 3) {
        if (next) *next = last;
        return 0;
    }
    if (q[0] != u':' || q[1] != u'/' || q[2] != u'/') {
        if (next) *next = q;
        return 0;
    }
    const WCHAR* end = q + 3;
    while (end < last && IsUrlChar(*end)) ++end;
    if (next) *next = end;
    if (end == q + 3) return 0;
    if (schemeLength) *schemeLength = q - p;
    return end - p;
}

bool GetUrlAtPosition(const WCHAR* first, const WCHAR* last, const WCHAR* pos, CMMem* out) {
    if (pos >= first && pos < last) {
        for (const WCHAR* q = pos; q >= first && IsUrlChar(*q); --q) {
            if (*q != u':') continue;
            if (TakeUrlThroughColon(first, last, q, pos, out)) return true;
            break;
        }
        // This walk serves a pos inside the scheme, where the colon lies ahead.
        for (const WCHAR* q = pos; q < last && IsUrlChar(*q); ++q) {
            if (*q != u':') continue;
            if (TakeUrlThroughColon(first, last, q, pos, out)) return true;
            break;
        }
    }
    if (out) out->EmptyKeepingBlock();
    return false;
}
