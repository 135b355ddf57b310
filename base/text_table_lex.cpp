// Lexical elements of the text-table format.
#include "base/text_table_lex.h"

#include "base/name_rules.h"
#include "port/wide_crt.h"

namespace {
bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(WCHAR c) { return c <= 32; }
bool IsExpressionNameStart(WCHAR c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c >= 128;
}

// True when the unit at q is preceded by an odd number of backslashes.
bool IsEscaped(const WCHAR* begin, const WCHAR* q) {
    // Each pair of backslashes stands for one backslash, so only an odd one left over escapes the
    // unit at q. The count stops at begin.
    std::int64_t n = 0;
    while (q - n > begin && q[-n - 1] == u'\\') ++n;
    return n % 2 == 1;
}

// Steps backwards from a closing double quote at q to its opening one; null when there is none.
const WCHAR* OpeningQuoteBefore(const WCHAR* begin, const WCHAR* q) {
    while (--q >= begin)
        if (*q == u'"' && !IsEscaped(begin, q)) return q;
    return nullptr;
}
}  // namespace

bool SkipNumberText(const WCHAR*& p, const WCHAR* end) {
    if (p < end && (*p == u'+' || *p == u'-')) ++p;
    if (p >= end || !IsDigit(*p)) return false;
    while (p < end && IsDigit(*p)) ++p;
    // The dot is taken only together with a digit after it: "1." stops at the dot, and "1.5.2"
    // stops at the second one.
    if (p + 1 < end && *p == u'.' && IsDigit(p[1])) {
        ++p;
        while (p < end && IsDigit(*p)) ++p;
    }
    return true;
}

const WCHAR* SkipExpressionName(const WCHAR* from, const WCHAR* end) {
    const WCHAR* p = from;
    for (;;) {
        // Every part passes this test, so "a..b" and a trailing dot as in "a." give null.
        if (p >= end || !IsExpressionNameStart(*p)) return nullptr;
        while (++p < end && (IsExpressionNameStart(*p) || IsDigit(*p))) {
        }
        if (p >= end || *p != u'.') return p;
        ++p;
    }
}

bool SkipToClosingBrace(const WCHAR*& p, const WCHAR* end) {
    // The opening brace is already behind p, so depth counts only the pairs opened since then.
    for (std::int64_t depth = 0; p < end; ++p) {
        if (*p == u'"') {
            // Braces inside a quoted text do not count. The loop stops on the closing quote, and
            // the outer ++p steps past it.
            while (++p < end && *p != u'"')
                if (*p == u'\\' && p + 1 < end && (p[1] == u'"' || p[1] == u'\\')) ++p;
            if (p >= end) return false;
        } else if (*p == u'{') {
            ++depth;
        } else if (*p == u'}') {
            if (depth == 0) return true;
            --depth;
        }
    }
    return false;
}

const WCHAR* SkipTableBlanks(const WCHAR* p, const WCHAR* end) {
    while (p < end && IsBlank(*p)) ++p;
    return p;
}

const WCHAR* SkipTableBlanksAndComments(const WCHAR* p, const WCHAR* end) {
    for (;;) {
        p = SkipTableBlanks(p, end);
        // A comment stops on its line feed, which the next round skips as a blank before it looks
        // for a further comment.
        if (p >= end || *p != u';') return p;
        while (p < end && *p != u'\n') ++p;
    }
}

TextTableItemParts SplitTextTableItem(const WCHAR* text) {
    if (!text) text = u"";
    const WCHAR* begin = SkipTableBlanks(text, text + wcslen(text));
    const WCHAR* end = begin + wcslen(begin);
    while (end > begin && IsBlank(end[-1])) --end;
    // Until a block is found the whole trimmed text is the head; this is also the result when the
    // braces do not match.
    TextTableItemParts parts{begin, end, nullptr, nullptr};
    if (end == begin || end[-1] != u'}') return parts;
    // The last "}" is already counted, and the scan starts just before it.
    std::int64_t depth = 1;
    for (const WCHAR* q = end - 1; --q >= begin;) {
        if (*q == u'"' && !IsEscaped(begin, q)) {
            // Seen from behind, an unescaped quote closes a text, so the scan jumps to its opening
            // quote and ignores the braces between.
            q = OpeningQuoteBefore(begin, q);
            if (!q) return parts;
        } else if (*q == u'}') {
            ++depth;
        } else if (*q == u'{' && --depth == 0) {
            // "A = 1 { B = 2 }" gives the head "A = 1" and the body "B = 2". An empty block gives
            // equal body pointers that are not null, which tells it from an item without a block.
            parts.bodyBegin = SkipTableBlanks(q + 1, end - 1);
            parts.bodyEnd = end - 1;
            while (parts.bodyEnd > parts.bodyBegin && IsBlank(parts.bodyEnd[-1])) --parts.bodyEnd;
            parts.headEnd = q;
            while (parts.headEnd > begin && IsBlank(parts.headEnd[-1])) --parts.headEnd;
            return parts;
        }
    }
    return parts;
}

bool IsTableKeyName(const WCHAR* first, const WCHAR* end) {
    if (!first || first >= end || SkipDottedNameInRange(first, end) != end) return false;
    std::int64_t parts = 1;
    // Parts are dots plus one: "a.b.c" has two dots and three parts.
    for (const WCHAR* p = first; p < end; ++p) parts += *p == u'.';
    return parts <= kMaxTableKeyParts;
}

bool IsWritableTableKey(const WCHAR* key) { return key && IsTableKeyName(key, key + wcslen(key)); }
