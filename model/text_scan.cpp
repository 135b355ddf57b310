// Scanning program text: names, quoted runs, bracketed runs and searches outside quotes.
#include "model/text_scan.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/unit_search.h"
#include "port/wide_crt.h"

namespace {

// Walks program text with plain pointers and answers with a position in that text or null.
// SkipQuotedLiteral is the base of most scans: the bracket and angle scans fail when a quote
// inside them does not close, while the searches go through SkipClosedQuote and take such a quote
// as an ordinary unit. SkipToTopLevelComma treats an unmatched bracket in the same forgiving way.
// No state outlives a call, so the functions can be called in any order.
bool IsQuote(WCHAR c) { return c == u'"' || c == u'\''; }
bool IsOpener(WCHAR c) { return c == u'(' || c == u'[' || c == u'{'; }
bool IsCloser(WCHAR c) { return c == u')' || c == u']' || c == u'}'; }
WCHAR CloserOf(WCHAR opener) { return opener == u'(' ? u')' : opener == u'[' ? u']' : u'}'; }

bool IsAsciiIdentifierStart(WCHAR c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}
bool IsAsciiIdentifierUnit(WCHAR c) { return IsAsciiIdentifierStart(c) || (c >= u'0' && c <= u'9'); }

// Past a closed quoted run at p, or p itself when the quote there does not close (an ordinary unit).
const WCHAR* SkipClosedQuote(const WCHAR* p, const WCHAR* end) {
    // Moving at least one unit even for a stray apostrophe is what lets the callers' loops go on
    // and end.
    const WCHAR* after = SkipQuotedLiteral(p, end);
    return after ? after : p + 1;
}

// The openers still waiting for their closers; deep nesting spills into the heap.
class OpenerStack {
public:
    void Push(WCHAR c) {
        // Entries 0 to 63 live in the inline array; the 65th opener is the first to reach m_spill.
        if (m_count < kInline)
            m_inline[m_count] = c;
        else
            m_spill.push_back(c);
        ++m_count;
    }
    bool Empty() const { return m_count == 0; }
    WCHAR Pop() {
        // The count drops first so that it indexes the top entry: from 65 it becomes 64, which is
        // not below kInline, so the entry comes from m_spill. The stack must not be empty.
        --m_count;
        if (m_count < kInline) return m_inline[m_count];
        WCHAR c = m_spill.back();
        m_spill.pop_back();
        return c;
    }

private:
    static constexpr std::int64_t kInline = 64;
    // Left uninitialised; an entry is read only after a Push has written it.
    WCHAR m_inline[kInline];
    std::int64_t m_count = 0;
    std::vector<WCHAR> m_spill;
};

}  // namespace

int GetNameCharClass(WCHAR c) {
    // Tested first, so a terminating zero or a line break is class 0 whatever IsIdentifierChar
    // says of it.
    if (c <= 0x20) return 0;
    return IsIdentifierChar(c) ? 1 : 2;
}

const WCHAR* SkipName(const WCHAR* text) {
    for (;;) {
        text = SkipNameToken(text);
        if (!text || *text != u'.') return text;
        ++text;
    }
}

bool IsValidNameText(const WCHAR* text) {
    const WCHAR* end = SkipName(text);
    return end && !*end;
}

bool IsDottedIdentifier(const WCHAR* start, const WCHAR* end) {
    if (!start || start >= end) return false;
    for (const WCHAR* p = start;;) {
        if (p >= end || !IsAsciiIdentifierStart(*p)) return false;
        while (++p < end && IsAsciiIdentifierUnit(*p)) {
        }
        if (p == end) return true;
        if (*p != u'.') return false;
        // The dot leads back to the start check, so "a." fails there at the end of the range and
        // "a..b" at the second dot.
        ++p;
    }
}

// The unit at start is not tested: whatever stands there becomes the closer, so callers check
// IsQuote first.
const WCHAR* SkipQuotedLiteral(const WCHAR* start, const WCHAR* end) {
    if (!start || start >= end) return nullptr;
    const WCHAR quote = *start;
    for (const WCHAR* p = start + 1; p < end; ++p) {
        if (*p == u'\\') {
            // Passes the escaped unit, so the run "a\"b" of six units, outer quotes included,
            // gives start + 6. A backslash as the last unit leaves the run open.
            if (++p >= end) return nullptr;
        } else if (*p == quote) {
            return p + 1;
        }
    }
    return nullptr;
}

const WCHAR* SkipQuotedRunInLine(const WCHAR* text) {
    if (!text || !*text) return nullptr;
    const WCHAR quote = *text;
    for (const WCHAR* p = text + 1; *p && *p != u'\n'; ++p) {
        if (*p == u'\\') {
            // The terminator must not be passed as an escaped unit, or the loop would read beyond
            // the text.
            if (!*++p) return nullptr;
        } else if (*p == quote) {
            return p + 1;
        }
    }
    return nullptr;
}

const WCHAR* SkipBracketedText(const WCHAR* start, const WCHAR* end) {
    if (!start || start >= end || !IsOpener(*start)) return nullptr;
    OpenerStack openers;
    openers.Push(*start);
    // Only quotes and brackets are looked at: the units between them are passed eight at a time.
    using QuotesAndBrackets = UNITS<u'"', u'\'', u'(', u')', u'[', u']', u'{', u'}'>;
    for (const WCHAR* p = start + 1; (p = FindFirstUnitOf<QuotesAndBrackets>(p, end)) < end;) {
        const WCHAR c = *p;
        if (IsQuote(c)) {
            p = SkipQuotedLiteral(p, end);
            if (!p) return nullptr;
            // p already stands after the closing quote; another step would lose the unit there.
            continue;
        }
        ++p;
        if (IsOpener(c)) {
            openers.Push(c);
        } else {
            // Kinds have to match as well as depth: in "([)]" the ")" pops "[", whose closer is
            // "]", and the scan fails.
            if (openers.Empty() || CloserOf(openers.Pop()) != c) return nullptr;
            if (openers.Empty()) return p;
        }
    }
    return nullptr;
}

const WCHAR* SkipAngleBracketedText(const WCHAR* start, const WCHAR* end) {
    if (!start || start >= end || *start != u'<') return nullptr;
    // With a single kind of bracket a counter does the work of a stack: "<a<b>>" runs through 2, 1
    // and 0 and gives start + 6.
    std::int64_t depth = 1;
    for (const WCHAR* p = start + 1; p < end;) {
        const WCHAR c = *p;
        if (IsQuote(c)) {
            p = SkipQuotedLiteral(p, end);
            if (!p) return nullptr;
            continue;
        }
        ++p;
        if (c == u'<') ++depth;
        if (c == u'>' && --depth == 0) return p;
    }
    return nullptr;
}

const WCHAR* SkipToTopLevelComma(const WCHAR* start, const WCHAR* end) {
    for (const WCHAR* p = start; p && p < end;) {
        const WCHAR c = *p;
        if (c == u',') return p;
        if (IsQuote(c)) {
            p = SkipClosedQuote(p, end);
        } else if (IsOpener(c)) {
            const WCHAR* after = SkipBracketedText(p, end);
            // In "f(a,b),c" the whole bracketed run is passed and the comma at start + 6 is found.
            // In "(a,b" nothing closes, so just the opener is passed and the comma at start + 2
            // counts.
            p = after ? after : p + 1;
        } else {
            ++p;
        }
    }
    return nullptr;
}

const WCHAR* FindCharOutsideQuotes(const WCHAR* start, const WCHAR* end, WCHAR c) {
    for (const WCHAR* p = start; p && p < end;) {
        // Compared before quotes are skipped, so c may itself be a quote and is then found where a
        // run opens.
        if (*p == c) return p;
        p = IsQuote(*p) ? SkipClosedQuote(p, end) : p + 1;
    }
    return nullptr;
}

const WCHAR* FindTextInRange(const WCHAR* start, const WCHAR* end, const WCHAR* text) {
    const std::int64_t n = text ? static_cast<std::int64_t>(wcslen(text)) : 0;
    if (n == 0 || !start) return nullptr;
    // The length test keeps memcmp inside the range. A match has to start outside closed quoted
    // runs but may reach into one.
    for (const WCHAR* p = start; end - p >= n;) {
        if (std::memcmp(p, text, static_cast<std::size_t>(n) * sizeof(WCHAR)) == 0) return p;
        p = IsQuote(*p) ? SkipClosedQuote(p, end) : p + 1;
    }
    return nullptr;
}

const WCHAR* SkipSameClassRun(const WCHAR* start, const WCHAR* end) {
    if (!start || start >= end) return end;
    const int runClass = GetNameCharClass(*start);
    const WCHAR* p = start + 1;
    while (p < end && GetNameCharClass(*p) == runClass) ++p;
    return p;
}

const WCHAR* FindWordInRange(const WCHAR* start, const WCHAR* end, const WCHAR* word) {
    const std::int64_t n = word ? static_cast<std::int64_t>(wcslen(word)) : 0;
    if (n == 0 || !start) return nullptr;
    for (const WCHAR* p = start; end - p >= n;) {
        const WCHAR* runEnd = SkipSameClassRun(p, end);
        // A word is tried just at the start of each run: "ab" in "abc ab" fails at the first run,
        // which is longer, and is found at start + 4. A word longer than the run is allowed, so
        // "a.b" can match across three runs.
        if (p + n >= runEnd && std::memcmp(p, word, static_cast<std::size_t>(n) * sizeof(WCHAR)) == 0)
            return p;
        p = runEnd;
    }
    return nullptr;
}
