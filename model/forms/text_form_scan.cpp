// Scanning the program text form: logical lines and their continuations, attribute list starts,
// quoted runs, bracketed runs and "//" comments.
#include "model/forms/text_form_scan.h"

#include <cstring>
#include <vector>

#include "base/name_rules.h"
#include "model/prg_data_type.h"
#include "model/forms/text_form_words.h"
#include "model/text_scan.h"
#include "model/unit_search.h"

namespace {

bool IsQuote(WCHAR c) { return c == u'"' || c == u'\''; }
// Indentation goes four blanks at a time.
const WCHAR* SkipBlanksAndTabs(const WCHAR* p, const WCHAR* end) {
    constexpr std::uint64_t kFourBlanks = 0x0020002000200020;
    for (std::uint64_t four; end - p >= 4; p += 4) {
        std::memcpy(&four, p, sizeof four);
        if (four != kFourBlanks) break;
    }
    while (p < end && (*p == u' ' || *p == u'\t')) ++p;
    return p;
}

using LineFeed = UNITS<u'\n'>;
using LineFeedOrSlash = UNITS<u'\n', u'/'>;

// After the line feed that ends the physical line holding p, or the end of the text.
const WCHAR* PhysicalLineEnd(const WCHAR* p, const WCHAR* end) {
    p = FindFirstUnitOf<LineFeed>(p, end);
    return p < end ? p + 1 : end;
}

// The line feed that ends the physical line holding p, or the end of the text, noting whether a "/" lies
// on the way: a line without one holds no comment, and is not searched for one again.
const WCHAR* PhysicalLineFeedNotingSlash(const WCHAR* p, const WCHAR* end, bool& sawSlash) {
    bool slash = false;
    for (p = FindFirstUnitOf<LineFeedOrSlash>(p, end); p < end && *p == u'/';
         p = FindFirstUnitOf<LineFeedOrSlash>(p + 1, end))
        slash = true;
    sawSlash = slash;
    return p;
}

// After the line feed at or after p, or the end when the comment runs to it.
const WCHAR* SkipComment(const WCHAR* p, const WCHAR* end) { return PhysicalLineEnd(p, end); }

bool IsLoneBraceLine(const WCHAR* line, const WCHAR* lineEnd) {
    const WCHAR* p = SkipUpToBlank(line, lineEnd);
    return p < lineEnd && (*p == u'{' || *p == u'}') && IsBraceLine(TEXT_RANGE{p, lineEnd}, *p);
}

// The start of the first line at or after the line start from that is a lone "{" or "}" (a "//"
// comment may follow), or end.
const WCHAR* NextBraceLine(const WCHAR* from, const WCHAR* end, TEXT_SCAN_MEMO* memo) {
    if (memo && memo->end == end && memo->braceLineFrom && from >= memo->braceLineFrom &&
        from <= memo->braceLineAt)
        return memo->braceLineAt;
    const WCHAR* line = from;
    while (line < end) {
        const WCHAR* lineEnd = PhysicalLineEnd(line, end);
        if (IsLoneBraceLine(line, lineEnd)) break;
        line = lineEnd;
    }
    if (memo && memo->end == end) {
        memo->braceLineFrom = from;
        memo->braceLineAt = line;
    }
    return line;
}

// A line of only "{" or "}", perhaps with a "//" comment, lies after the line of open and before the
// line of close.
bool HasBraceLineBetween(const WCHAR* open, const WCHAR* close, const WCHAR* end, TEXT_SCAN_MEMO* memo) {
    const WCHAR* closeLine = close;
    while (closeLine > open && closeLine[-1] != u'\n') --closeLine;
    const WCHAR* after = PhysicalLineEnd(open, end);
    return after < closeLine && NextBraceLine(after, end, memo) < closeLine;
}

// The offset after the closer of the bracket at p, -1 when it has none, 0 when not known yet.
std::int64_t KnownBracketEnd(const TEXT_SCAN_MEMO& memo, const WCHAR* p) {
    const auto known = memo.bracketEnd.find(p - memo.text);
    return known == memo.bracketEnd.end() ? 0 : known->second;
}

// Past the quoted run at p, or null when it does not close before end. A quote of a kind that did not
// close once does not close from a later position either (a later quote of that kind lies escaped
// inside the run that failed), so it is not looked at again: unclosed[0] and [1] keep the first of
// each kind.
const WCHAR* SkipQuote(const WCHAR* p, const WCHAR* end, const WCHAR** unclosed) {
    const int kind = *p == u'"' ? 0 : 1;
    if (unclosed[kind] && p >= unclosed[kind]) return nullptr;
    const WCHAR* after = SkipQuotedLiteral(p, end);
    if (!after) unclosed[kind] = p;
    return after;
}

// A step of FindCharOutsideQuotesAndComments at p: true when p holds ch, else p moves past a "//"
// comment, a closed quoted run or one unit.
bool StepTowardsChar(const WCHAR*& p, const WCHAR* end, WCHAR ch, const WCHAR** unclosed) {
    if (IsCommentAt(p, end)) {
        p = SkipComment(p, end);
    } else if (IsQuote(*p)) {
        const WCHAR* after = SkipQuote(p, end, unclosed);
        p = after ? after : p + 1;
    } else if (*p == ch) {
        return true;
    } else {
        ++p;
    }
    return false;
}

bool IsRawLine(const WCHAR* begin, const WCHAR* end, const WCHAR* textEnd, bool statementContext,
               TEXT_SCAN_MEMO* memo) {
    if (begin >= end) return false;
    if (!statementContext) return *begin == u'#';
    if (*begin == u'@') return true;
    if (*begin != u'<') return false;
    const WCHAR* close = FindCharOutsideQuotesAndComments(begin, textEnd, u'>', memo);
    if (!close) return false;
    const WCHAR* after = SkipBlanksAndTabs(close + 1, textEnd);
    return after < textEnd && *after == u'@';
}

// What may stand before an "=" that a braced value follows: a name character, a digit, a blank, or the
// closing ">" of the line's attribute list.
bool AllowsBracedValue(const WCHAR* equals, const WCHAR* begin, const WCHAR* listClose) {
    if (equals <= begin) return false;
    const WCHAR* before = equals - 1;
    return *before <= 0x20 || IsIdentifierChar(*before) || before == listClose;
}

struct LineScan {
    const WCHAR* begin;
    const WCHAR* end;   // trimmed
    const WCHAR* next;  // where the following logical line starts
    const WCHAR* textEnd;
    const WCHAR* listClose;
    bool statementContext;
    TEXT_SCAN_MEMO* memo;
    const WCHAR* lastLine = nullptr;  // where the physical line holding end starts, or null when not known
    bool lastLineHasNoSlash = false;   // known to hold no "/" up to end

    // Runs the line on to the end of the physical line holding the closer of the bracket at open. Call
    // arguments never run over a line that is a lone brace: such a line opens or closes a block.
    bool ExtendToCloser(const WCHAR* open) {
        const WCHAR* after = SkipBracketedTextWithComments(open, textEnd, memo);
        if (!after || (*open == u'(' && HasBraceLineBetween(open, after - 1, textEnd, memo))) return false;
        next = PhysicalLineEnd(after - 1, textEnd);
        end = TrimEnd(begin, next);
        lastLine = nullptr;
        lastLineHasNoSlash = false;
        return true;
    }

    // The last significant character of the line decides whether it continues; a line that ran on is
    // looked at again, so that a block opened at the end of its last line still begins the next one.
    void Continue() {
        while (ContinueOnce()) {
        }
    }

    // True when the line ran on to a later physical line.
    bool ContinueOnce() {
        if (!lastLine) {
            lastLine = end;
            while (lastLine > begin && lastLine[-1] != u'\n') --lastLine;
        }
        const WCHAR* comment = lastLineHasNoSlash ? nullptr : FindLineCommentStart(lastLine, end);
        const WCHAR* code = TrimEnd(begin, comment ? comment : end);
        if (code <= begin) return false;
        const WCHAR* last = code - 1;
        if (*last == u'(') return statementContext && ExtendToCloser(last);
        if (*last == u'{') {
            const WCHAR* equals = TrimEnd(begin, last);
            // Two braces at the end open no block: a statement may end in a brace, a block never opens
            // right after one.
            if (equals > begin && equals[-1] == u'{') return false;
            // "<...> {" is how a statement whose text is a lone "{" is written: the brace is its text.
            if (*begin == u'<' && equals > begin && equals - 1 == listClose) return false;
            if (equals > begin && equals[-1] == u'=' && AllowsBracedValue(equals - 1, begin, listClose) &&
                ExtendToCloser(last))
                return true;
            // The brace opens the element's block: it begins the next logical line.
            next = last;
            end = TrimEnd(begin, last);
            return false;
        }
        if (*last == u'=' && AllowsBracedValue(last, begin, listClose)) {
            const WCHAR* brace = SkipUpToBlank(next, textEnd);
            return brace < textEnd && *brace == u'{' && ExtendToCloser(brace);
        }
        return false;
    }
};

}  // namespace

bool IsCommentAt(const WCHAR* p, const WCHAR* end) { return p + 1 < end && p[0] == u'/' && p[1] == u'/'; }

bool IsBraceLine(const TEXT_RANGE& line, WCHAR brace) {
    if (line.begin >= line.end || *line.begin != brace) return false;
    const WCHAR* rest = SkipUpToBlank(line.begin + 1, line.end);
    return rest >= line.end || IsCommentAt(rest, line.end);
}

const WCHAR* FindCharOutsideQuotesAndComments(const WCHAR* p, const WCHAR* end, WCHAR ch,
                                              TEXT_SCAN_MEMO* memo) {
    if (memo && memo->end != end) memo = nullptr;
    const WCHAR* ownUnclosed[2] = {nullptr, nullptr};
    const WCHAR** unclosed = memo ? memo->unclosedQuote : ownUnclosed;
    // Most searches end on the line they start on: the memo is consulted and filled only from the first
    // line start reached, where the searches of a hostile text's lines run into each other.
    for (const WCHAR* start = p; p < end && (p == start || p[-1] != u'\n');)
        if (StepTowardsChar(p, end, ch, unclosed)) return p;
    std::vector<std::int64_t> passed;  // memo keys of the line starts walked over
    const WCHAR* found = nullptr;
    while (p < end) {
        if (memo && p[-1] == u'\n') {
            const std::int64_t key = (p - memo->text) << 16 | ch;
            if (auto known = memo->charFound.find(key); known != memo->charFound.end()) {
                found = known->second < 0 ? nullptr : memo->text + known->second;
                break;
            }
            passed.push_back(key);
        }
        if (StepTowardsChar(p, end, ch, unclosed)) {
            found = p;
            break;
        }
    }
    for (std::int64_t key : passed) memo->charFound[key] = found ? found - memo->text : -1;
    return found;
}

// The search passes over the units that are neither a slash nor a quote eight at a time.
const WCHAR* FindLineCommentStart(const WCHAR* p, const WCHAR* end) {
    using SlashOrQuote = UNITS<u'/', u'"', u'\''>;
    const WCHAR* unclosed[2] = {nullptr, nullptr};
    for (p = FindFirstUnitOf<SlashOrQuote>(p, end); p < end; p = FindFirstUnitOf<SlashOrQuote>(p, end)) {
        if (*p == u'/') {
            if (IsCommentAt(p, end)) return p;
            ++p;
        } else {
            const WCHAR* after = SkipQuote(p, end, unclosed);
            p = after ? after : p + 1;
        }
    }
    return nullptr;
}

// With a memo, every bracket opened on the way is remembered with its end (or its failure), and a
// bracket already known is passed over at once: a run inside it goes the same way from any start.
const WCHAR* SkipBracketedTextWithComments(const WCHAR* p, const WCHAR* end, TEXT_SCAN_MEMO* memo) {
    if (memo && memo->end != end) memo = nullptr;
    const WCHAR* ownUnclosed[2] = {nullptr, nullptr};
    const WCHAR** unclosed = memo ? memo->unclosedQuote : ownUnclosed;
    struct OPEN_BRACKET {
        WCHAR closer;
        const WCHAR* at;
    };
    std::vector<OPEN_BRACKET> open;  // brackets still awaiting their closers
    while (p < end) {
        const WCHAR c = *p;
        if (IsCommentAt(p, end)) {
            while (p < end && *p != u'\n') ++p;
            if (p >= end) break;
            ++p;
        } else if (IsQuote(c)) {
            p = SkipQuote(p, end, unclosed);
            if (!p) break;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            if (const std::int64_t known = memo ? KnownBracketEnd(*memo, p) : 0; known != 0) {
                if (known < 0) break;
                p = memo->text + known;
                if (open.empty()) return p;
                continue;
            }
            open.push_back({c == u'(' ? u')' : c == u'[' ? u']' : u'}', p});
            ++p;
        } else if (c == u')' || c == u']' || c == u'}') {
            if (open.empty() || open.back().closer != c) break;
            ++p;
            if (memo) memo->bracketEnd[open.back().at - memo->text] = p - memo->text;
            open.pop_back();
            if (open.empty()) return p;
        } else {
            if (open.empty()) return nullptr;  // p did not start at a bracket
            ++p;
        }
    }
    if (memo)
        for (const OPEN_BRACKET& bracket : open) memo->bracketEnd[bracket.at - memo->text] = -1;
    return nullptr;
}

const WCHAR* CollectTextWithoutComments(const WCHAR* p, const WCHAR* end, CWString& out) {
    out.EmptyKeepingBlock();
    for (bool first = true; p < end; first = false) {
        const WCHAR* lineEnd = p;
        while (lineEnd < end && *lineEnd != u'\n') ++lineEnd;
        if (!first)
            while (p < lineEnd && *p <= 0x20) ++p;
        // Only a comment followed by a line feed is dropped: the last line is not searched.
        const WCHAR* comment = lineEnd < end ? FindLineCommentStart(p, lineEnd) : nullptr;
        const WCHAR* cut = TrimEnd(p, comment ? comment : lineEnd);
        out.AppendText(p, cut - p);
        p = lineEnd < end ? lineEnd + 1 : end;
    }
    return out.GetText();
}

void TrimRangeEnd(TEXT_RANGE& range) { range.end = TrimEnd(range.begin, range.end); }

int ScanDeclarationKeyword(const WCHAR* p, const WCHAR* end, const WCHAR** outEnd, int* outParameterMarker) {
    if (outEnd) *outEnd = p;
    if (p >= end || !MayStartDeclarationKeyword(*p)) {
        if (outParameterMarker) *outParameterMarker = 0;
        return -1;
    }
    const WCHAR* nameEnd = SkipDottedNameInRange(p, end);
    if (!nameEnd) return -1;
    const int kind = LookupDeclarationKeyword(p, nameEnd - p, outParameterMarker);
    if (kind >= 0 && outEnd) *outEnd = nameEnd;
    return kind;
}

const WCHAR* SkipTypeIntroducer(const WCHAR* p, const WCHAR* end) {
    if (p + 2 < end && p[0] == u'a' && p[1] == u's' && p[2] <= 0x20) return p + 2;
    if (p + 1 < end && p[0] == u'为' && p[1] <= 0x20) return p + 1;
    return nullptr;
}

const WCHAR* ScanForAttributeListStart(const WCHAR* lineBegin, const WCHAR* lineEnd, bool statementContext,
                                       KEYWORD_SCAN* outScan) {
    // Only a line that may start with a keyword is scanned for one.
    if (outScan && (lineBegin >= lineEnd || !MayStartDeclarationKeyword(*lineBegin)))
        *outScan = KEYWORD_SCAN{};
    if (lineBegin >= lineEnd) return nullptr;
    if (*lineBegin == u'<') return lineBegin;
    if (*lineBegin == u'#') {
        if (statementContext) return nullptr;
        const WCHAR* p = SkipBlanksAndTabs(lineBegin + 1, lineEnd);
        return p < lineEnd && *p == u'<' ? p : nullptr;
    }
    KEYWORD_SCAN scan;
    scan.made = true;
    scan.kind = ScanDeclarationKeyword(lineBegin, lineEnd, &scan.end, &scan.parameterMarker);
    if (outScan) *outScan = scan;
    if (scan.kind < 0) return nullptr;
    const WCHAR* p = SkipBlanksAndTabs(scan.end, lineEnd);
    p = p < lineEnd && *p == u'"' ? SkipQuotedLiteral(p, lineEnd) : SkipDottedNameInRange(p, lineEnd);
    if (!p) return nullptr;
    p = SkipBlanksAndTabs(p, lineEnd);
    if (const WCHAR* type = SkipTypeIntroducer(p, lineEnd)) {
        p = ScanDataTypeText(type, lineEnd, nullptr);
        if (!p) return nullptr;
        p = SkipBlanksAndTabs(p, lineEnd);
    }
    return p < lineEnd && *p == u'<' ? p : nullptr;
}

bool ReadLogicalLine(const WCHAR*& cursor, const WCHAR* textEnd, TEXT_RANGE& outRange, bool statementContext,
                     std::int64_t& lineCounter, TEXT_SCAN_MEMO* memo, KEYWORD_SCAN* outScan) {
    const WCHAR* start = cursor;
    LineScan line{
        SkipBlanksAndTabs(cursor, textEnd), nullptr, nullptr, textEnd, nullptr, statementContext, memo};
    bool sawSlash = true;
    const WCHAR* const lineFeed = PhysicalLineFeedNotingSlash(line.begin, textEnd, sawSlash);
    line.next = lineFeed < textEnd ? lineFeed + 1 : textEnd;
    const WCHAR* const firstLineEnd = line.next;
    const bool raw = IsRawLine(line.begin, line.next, textEnd, statementContext, memo);
    line.end = TrimEnd(line.begin, lineFeed);
    if (raw) {
        if (outScan) *outScan = KEYWORD_SCAN{};
    } else {
        if (const WCHAR* list = FindAttributeListStart(line.begin, line.end, statementContext, outScan)) {
            line.listClose = FindCharOutsideQuotesAndComments(list, textEnd, u'>', memo);
            if (line.listClose && line.listClose >= line.next) {
                line.next = PhysicalLineEnd(line.listClose, textEnd);
                line.end = TrimEnd(line.begin, line.next);
            }
        }
    }
    // A line that ends on its first physical line holds no line feed.
    if (line.next == firstLineEnd) {
        line.lastLine = line.begin;
        line.lastLineHasNoSlash = !sawSlash;
    }
    if (!raw && line.begin < line.end && *line.begin != u'{') line.Continue();
    outRange = {line.begin, line.end};
    cursor = line.next;
    // Most logical lines are one physical line, whose only line feed, the one found first, ends it; a line
    // ended before it (by a brace that opens a block) passed none.
    if (cursor <= firstLineEnd) {
        if (cursor == firstLineEnd && lineFeed < textEnd) ++lineCounter;
        return true;
    }
    std::int64_t lineFeeds = 0;
    for (const WCHAR* p = start; p < cursor; ++p)
        if (*p == u'\n') ++lineFeeds;
    lineCounter += lineFeeds;
    return lineFeeds == 0 || (lineFeeds == 1 && cursor[-1] == u'\n');
}
