// Scanning the program text form: logical lines (one physical line, or several where a construct runs
// on), where an element's attribute list starts, and runs of text with quotes, brackets and "//"
// comments. Ranges run from a begin up to (not including) an end; results are positions or null.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "base/wstring.h"
#include "model/forms/text_form_words.h"

struct TEXT_RANGE {
    const WCHAR* begin;
    const WCHAR* end;
};

// What the searches that run on to the end of one text have found, kept while that text is read. A
// hostile text whose lines open attribute lists, brackets or quoted runs that never close would
// otherwise have its rest scanned once for every such line. Results are kept by the offset a search
// started from, or passed as the start of a line: a search passing there goes on the same way.
struct TEXT_SCAN_MEMO {
    TEXT_SCAN_MEMO(const WCHAR* textBegin, const WCHAR* textEnd) : text(textBegin), end(textEnd) {}

    const WCHAR* text;
    const WCHAR* end;
    // (offset << 16 | character) -> offset of the character found, or -1.
    std::unordered_map<std::int64_t, std::int64_t> charFound;
    // Offset of an opening bracket -> offset after its matching closer, or -1.
    std::unordered_map<std::int64_t, std::int64_t> bracketEnd;
    // The first double- and single-quoted run found unclosed: no later quote of its kind closes.
    const WCHAR* unclosedQuote[2] = {nullptr, nullptr};
    // No line of a lone brace starts in [braceLineFrom, braceLineAt); braceLineAt is one, or the end.
    const WCHAR* braceLineFrom = nullptr;
    const WCHAR* braceLineAt = nullptr;
};

// The first position holding ch, passing over "//" comments (to after their line feed) and closed
// quoted runs (backslash escapes inside); null when none. A memo of the same text end is consulted and
// filled.
const WCHAR* FindCharOutsideQuotesAndComments(const WCHAR* p, const WCHAR* end, WCHAR ch,
                                              TEXT_SCAN_MEMO* memo = nullptr);
// The first "//" outside closed quoted runs, or null.
const WCHAR* FindLineCommentStart(const WCHAR* p, const WCHAR* end);
// From an opening "(", "[" or "{" at p to just after its matching closer, passing over quoted runs and
// "//" comments; null for a closer that does not match, or an unterminated comment, quote or run. A
// memo of the same text end is consulted and filled.
const WCHAR* SkipBracketedTextWithComments(const WCHAR* p, const WCHAR* end, TEXT_SCAN_MEMO* memo = nullptr);
// out becomes the range line by line: a "//" comment followed by a line feed is dropped (one that ends
// the range stays), each line loses its trailing characters up to U+0020 and its line break, the next
// its leading ones, and the pieces are joined directly. Returns out's text.
const WCHAR* CollectTextWithoutComments(const WCHAR* p, const WCHAR* end, CWString& out);
// Drops the range's trailing characters up to U+0020.
void TrimRangeEnd(TEXT_RANGE& range);
// Whether a "//" comment starts at p.
bool IsCommentAt(const WCHAR* p, const WCHAR* end);
// Past the characters up to U+0020 at p. Inline, as TrimEnd: both are asked several times of every line.
inline const WCHAR* SkipUpToBlank(const WCHAR* p, const WCHAR* end) {
    while (p < end && *p <= 0x20) ++p;
    return p;
}
// The end without the characters up to U+0020 before it.
inline const WCHAR* TrimEnd(const WCHAR* begin, const WCHAR* end) {
    while (end > begin && end[-1] <= 0x20) --end;
    return end;
}
// The line starts with the brace and holds nothing after it but blanks or a "//" comment.
bool IsBraceLine(const TEXT_RANGE& line, WCHAR brace);
// A declaration keyword at the start of the range (the whole dotted name there): its kind, with
// *outEnd after it; -1 otherwise. *outParameterMarker as LookupDeclarationKeyword.
int ScanDeclarationKeyword(const WCHAR* p, const WCHAR* end, const WCHAR** outEnd, int* outParameterMarker);
// "as" or "为" followed by a character up to U+0020 at p: the position after the word, else null.
const WCHAR* SkipTypeIntroducer(const WCHAR* p, const WCHAR* end);

// What ScanDeclarationKeyword gave for the start of a line, kept so that the line's reader need not
// scan it again; made is false when the line was not scanned.
struct KEYWORD_SCAN {
    bool made = false;
    int kind = -1;
    const WCHAR* end = nullptr;
    int parameterMarker = 0;
};

// FindAttributeListStart for a line that starts with "<", "#" or a declaration keyword's first unit.
const WCHAR* ScanForAttributeListStart(const WCHAR* lineBegin, const WCHAR* lineEnd, bool statementContext,
                                       KEYWORD_SCAN* outScan);
// The "<" that opens the attribute list of the line, or null: at the line's start; after "#" and
// blanks outside statement context; or after a declaration keyword, its name and an optional type
// introduced by "as" or "为". outScan receives the keyword scan of the line's start, made false when no
// scan was made.
// Inline: most lines, statements, start with none of those units and are told at once.
inline const WCHAR* FindAttributeListStart(const WCHAR* lineBegin, const WCHAR* lineEnd, bool statementContext,
                                           KEYWORD_SCAN* outScan = nullptr) {
    if (lineBegin < lineEnd && *lineBegin != u'<' && *lineBegin != u'#' &&
        !MayStartDeclarationKeyword(*lineBegin)) {
        if (outScan) *outScan = KEYWORD_SCAN{true, -1, lineBegin, 0};
        return nullptr;
    }
    return ScanForAttributeListStart(lineBegin, lineEnd, statementContext, outScan);
}
// Delimits the logical line at the cursor (blanks and tabs before it skipped; the final line break and
// trailing blanks left out), moves the cursor past it and adds the line feeds passed to the counter.
// The memo, when given, belongs to the text that textEnd ends; outScan, when given, receives the
// declaration keyword scan of the line's start if one was made (a name cannot span physical lines, so
// it holds for the whole logical line). True when no line feed lies inside the line: none passed, or
// only the one that ends it.
bool ReadLogicalLine(const WCHAR*& cursor, const WCHAR* textEnd, TEXT_RANGE& outRange, bool statementContext,
                     std::int64_t& lineCounter, TEXT_SCAN_MEMO* memo = nullptr, KEYWORD_SCAN* outScan = nullptr);
