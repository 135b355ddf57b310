/*
 * Cuts a line into styled runs that follow each other without gaps, since each token takes the
 * blanks after it and the first also takes those before it. BuildLineCell fetches the text and
 * picks one of three colourers: statement text, comment text, or words in one style. The first and
 * last hand over to the comment colourer once they meet a "//", and it runs to the end of the
 * text. Runs are appended to the caller's list, with offsets counted from the start of the whole
 * text.
 */
#include "editor/document/ne_line_colouring.h"

#include "base/attr_words.h"
#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "editor/ne_colour_table.h"
#include "model/editor_text_helpers.h"
#include "model/forms/text_form_writer.h"
#include "model/prg_element.h"

namespace {

// Control characters, line breaks and zero count as blank too, but the ideographic space does not.
bool IsBlank(WCHAR c) { return c <= 32; }

// Full-width forms lie 0xFEE0 above their ASCII twins: 0xFF11 becomes 0x31, the digit 1.
WCHAR FoldFullWidth(WCHAR c) { return c >= 0xFF01 && c <= 0xFF5E ? WCHAR(c - 0xFEE0) : c; }

// Digits, ASCII letters, "_" and any unit from 128 up after folding, except the ideographic space.
bool ContinuesNumber(WCHAR c) {
    // Tested first, because the test for units from 128 up would otherwise take this space into
    // the number.
    if (c == 0x3000) return false;
    c = FoldFullWidth(c);
    // Letters and the dot keep 0x1F or 1.5f in one run, while a sign ends it: 1e+5 is cut after
    // the e.
    return c >= 128 || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c == u'_' || c == u'.';
}

// Walks one text by offsets and appends runs to the caller's list. It owns neither, so both must
// outlive it.
class CRunCutter {
public:
    CRunCutter(const WCHAR* text, std::int64_t length, NERunList& runs) : m_text(text), m_length(length), m_runs(runs) {}

    std::int64_t SkipBlanks(std::int64_t p) const {
        while (p < m_length && IsBlank(m_text[p])) ++p;
        return p;
    }
    std::int64_t SkipWord(std::int64_t p) const {
        while (p < m_length && !IsBlank(m_text[p])) ++p;
        return p;
    }
    bool IsCommentAt(std::int64_t p) const { return p + 1 < m_length && m_text[p] == u'/' && m_text[p + 1] == u'/'; }
    // A run from start to the end of the blanks after tokenEnd; returns that end.
    std::int64_t Emit(std::int64_t start, std::int64_t tokenEnd, std::int32_t style) {
        // Blanks are followed to the end of the whole text. Callers go on from the returned
        // offset, which keeps runs from overlapping.
        const std::int64_t end = SkipBlanks(tokenEnd);
        if (end > start) m_runs.push_back(NEStyledRun{start, end - start, style, 0});
        return end;
    }
    // Words with their blanks in one style over [from, to).
    void CutWords(std::int64_t from, std::int64_t to, std::int32_t style) {
        // Each pass takes at least one unit, so the loop ends. Leading blanks join the first word:
        // " a  b" gives runs of 4 and 1.
        while (from < to) {
            std::int64_t p = from;
            while (p < to && IsBlank(m_text[p])) ++p;
            while (p < to && !IsBlank(m_text[p])) ++p;
            while (p < to && IsBlank(m_text[p])) ++p;
            m_runs.push_back(NEStyledRun{from, p - from, style, 0});
            from = p;
        }
    }

    const WCHAR* m_text;
    std::int64_t m_length;
    NERunList& m_runs;
};

// The ranges are tried in order and the first match wins. An id outside them keeps the style
// passed in, such as that of a called method.
std::int32_t StyleOfKeyword(int id, std::int32_t style) {
    if (id >= 1 && id <= kLangIdLastTemplateType) return DRC_T_DATA_TYPE_NAME;
    if (id == 20 || id == 21) return DRC_T_BOOL_IMM;
    if (id == 18 || id == 19 || id == 22 || (id >= kLangIdFirstStatement && id <= kLangIdLast))
        return DRC_T_NORMAL_KEYWORD_NAME;
    if (id >= kLangIdFirstOperator && id <= kLangIdLastOperator) return DRC_T_OTHER_OPERATOR;
    return style;
}

bool IsReservedWord(const WCHAR* name, std::int64_t length, const NEReservedWord* reserved) {
    if (!reserved) return false;
    // The list's hashes must come from the same function as this one, or no word would be found.
    const std::uint32_t hash = HashWideRange(name, length);
    for (const NEReservedWord* word = reserved; word->text && *word->text; ++word) {
        if (word->hash != hash) continue;
        std::int64_t i = 0;
        while (i < length && word->text[i] == name[i]) ++i;
        // Equal hashes are not enough, so the texts are compared. The listed word must also end
        // here, or a name that is only its beginning would match.
        if (i == length && !word->text[i]) return true;
    }
    return false;
}

// The ideographic space ends a name whatever IsIdentifierChar says of it.
std::int64_t NameEnd(const WCHAR* text, std::int64_t length, std::int64_t p) {
    while (p < length && text[p] != 0x3000 && IsIdentifierChar(text[p])) ++p;
    return p;
}

// A literal from the quote at p: its end after the closing quote, or -1 when unterminated.
std::int64_t LiteralEnd(const WCHAR* text, std::int64_t length, std::int64_t p) {
    const WCHAR quote = text[p];
    for (std::int64_t q = p + 1; q < length; ++q) {
        if (text[q] == u'\n') return -1;
        // A backslash hides the next unit, so an escaped quote does not close the literal: for
        // "a\"b" from offset 0 the result is 6. A line break is not hidden and leaves the literal
        // unterminated.
        if (text[q] == u'\\') {
            ++q;
            if (q < length && text[q] == u'\n') return -1;
            continue;
        }
        if (text[q] == quote) return q + 1;
    }
    return -1;
}

// The first table entry that matches wins, not the longest, so the table's order decides between
// an operator and another that begins with it.
std::int64_t OperatorEnd(const WCHAR* text, std::int64_t length, std::int64_t p) {
    for (int id = kLangIdFirstOperator; id <= kLangIdLastOperator; ++id) {
        const KEYWORD_INFO& entry = KeywordInfoTable[id];
        if (entry.length <= 0 || p + entry.length > length) continue;
        std::int64_t i = 0;
        while (i < entry.length && text[p + i] == entry.name[i]) ++i;
        if (i == entry.length) return p + entry.length;
    }
    return -1;
}

std::int32_t PunctuationStyle(WCHAR c) {
    switch (c) {
        case u'(':
        case u')':
            return DRC_T_BRACKET;
        case u',':
            return DRC_T_COMMA;
        case u'.':
            return DRC_T_DOT;
        case u'[':
        case u']':
            return DRC_T_SQUARE_BRACKET;
        case u'{':
        case u'}':
            return DRC_T_CURLY_BRACKET;
        default:
            return -1;
    }
}

}  // namespace

void ColourCommentText(const WCHAR* text, const WCHAR* end, const WCHAR* scan, NERunList& runs) {
    CRunCutter cutter(text, end - text, runs);
    // Everything from scan up to this offset is already in runs; the units between it and p wait
    // until a link or the end is reached.
    std::int64_t covered = scan - text;
    const WCHAR* p = scan;
    while (p < end) {
        const WCHAR* next = end;
        std::int64_t schemeLength = 0;
        const std::int64_t linkLength = FindUrlAt(p, end, &next, &schemeLength);
        if (linkLength > 0) {
            const std::int64_t linkStart = p - text;
            // The waiting words go out before the link, which keeps the runs in text order.
            cutter.CutWords(covered, linkStart, DRC_T_REMARK);
            const bool bookmark = schemeLength == 4 && p[0] == u'm' && p[1] == u'a' && p[2] == u'r' && p[3] == u'k';
            covered = cutter.Emit(linkStart, linkStart + linkLength,
                                  bookmark ? DRC_T_BOOKMARK_LINK_REMARK : DRC_T_HYPER_LINK_REMARK);
            next = text + covered;
        }
        // Moves on by at least one unit even when the search gives no later place to try, so the
        // loop cannot stall.
        p = next > p ? next : p + 1;
    }
    cutter.CutWords(covered, end - text, DRC_T_REMARK);
}

void ColourWords(const WCHAR* text, std::int64_t length, std::int64_t start, std::int32_t style, NERunList& runs) {
    // Remark words take the other path so that links among them get their own styles.
    if (style == DRC_T_REMARK) {
        ColourCommentText(text, text + length, text + start, runs);
        return;
    }
    CRunCutter cutter(text, length, runs);
    std::int64_t p = start;
    while (p < length) {
        const std::int64_t word = cutter.SkipBlanks(p);
        // Only a "//" at the start of a word opens a comment; in "a//b" it stays part of the word.
        if (cutter.IsCommentAt(word)) {
            const std::int64_t rest = cutter.Emit(p, word + 2, DRC_T_REMARK);
            ColourCommentText(text, text + length, text + rest, runs);
            return;
        }
        p = cutter.Emit(p, cutter.SkipWord(word), style);
    }
}

// Each pass styles one token and lets Emit step over the blanks behind it. "foo (x)" gives "foo "
// as a called method, then a bracket, a normal name and a bracket.
void ColourStatementText(const WCHAR* text, std::int64_t length, const NEReservedWord* reserved, NERunList& runs) {
    CRunCutter cutter(text, length, runs);
    std::int64_t p = 0;
    while (p < length) {
        const std::int64_t start = p;
        p = cutter.SkipBlanks(p);
        // Reached when the text is nothing but blanks, which still get a run.
        if (p >= length) {
            cutter.Emit(start, p, DRC_T_NORMAL);
            break;
        }
        const WCHAR c = text[p];
        std::int32_t style = DRC_T_NORMAL;
        // One unit in the normal style is the fallback, so an unknown character still moves the
        // scan forward.
        std::int64_t end = p + 1;
        if (IsIdentifierStartChar(c)) {
            end = NameEnd(text, length, p);
            const std::int64_t after = cutter.SkipBlanks(end);
            const bool indexed = after < length && text[after] == u'[';
            if (after < length && text[after] == u'(') style = DRC_T_CALLED_METHOD_NAME;
            if (indexed) style = DRC_T_ACCESS_ARRAY_NAME;
            // A language keyword is looked up first and can override the call or array style. A
            // reserved word of the target language replaces the call style but not the array
            // style.
            if (const KEYWORD_INFO* entry = LookupLangTableEntry(text + p, end - p, 0, kLangIdLast))
                style = StyleOfKeyword(entry->id, style);
            else if (!indexed && IsReservedWord(text + p, end - p, reserved))
                style = DRC_T_GOAL_LANG_KEYWORD_NAME;
        } else if (c == u'"' || c == u'\'') {
            const std::int64_t literalEnd = LiteralEnd(text, length, p);
            // An unterminated quote keeps the one-unit fallback, and what follows it is coloured
            // as code.
            if (literalEnd > 0) {
                end = literalEnd;
                style = c == u'"' ? DRC_T_STRING_IMM : DRC_T_NUMBER_IMM;
            }
        } else if (c >= u'0' && c <= u'9') {
            while (end < length && ContinuesNumber(text[end])) ++end;
            style = DRC_T_NUMBER_IMM;
        } else if (c == u'@' && MatchSpecialAttrPrefix(text + p, nullptr) == kSpecialAttrDefMacro) {
            const WCHAR* wordEnd = nullptr;
            // The second call fetches the word's end. The "@" and the word become two runs, so the
            // shared Emit below is skipped.
            MatchSpecialAttrPrefix(text + p, &wordEnd);
            cutter.Emit(start, p + 1, DRC_T_OTHER_OPERATOR);
            p = cutter.Emit(p + 1, wordEnd - text, DRC_T_OTHER_KEYWORD_NAME);
            continue;
        } else if (c == u'@' && p + 1 < length && IsBlank(text[p + 1])) {
            style = DRC_T_OTHER_OPERATOR;
        } else if (cutter.IsCommentAt(p)) {
            // Tested before the operator table, so the slashes of a comment are never tried as
            // operators.
            const std::int64_t rest = cutter.Emit(start, p + 2, DRC_T_REMARK);
            ColourCommentText(text, text + length, text + rest, runs);
            return;
        } else if (const std::int32_t punctuation = PunctuationStyle(c); punctuation >= 0) {
            style = punctuation;
        } else if (const std::int64_t operatorEnd = OperatorEnd(text, length, p); operatorEnd > 0) {
            end = operatorEnd;
            style = DRC_T_OTHER_OPERATOR;
        }
        p = cutter.Emit(start, end, style);
    }
}

void BuildStatementRowText(const CPrgElement& statement, CWString& text) {
    BuildStatementLine(statement, text);
    if (statement.GetMethodType() == kPrgStatementRawText) return;
    // The rendered text holds no zero unit, so blanks at its ends are all that trimming could take.
    const std::int64_t length = text.GetLength();
    const WCHAR* units = text.GetText();
    if (length > 0 && (IsBlank(units[0]) || IsBlank(units[length - 1]))) text.Trim();
}

void BuildLineCell(const CPrgElement& element, NERowCell& cell, bool coloured, const NEReservedWord* reserved) {
    cell.columnKind = 8;
    cell.style = DRC_T_NORMAL;
    // The cell may be reused from another row, so old runs are dropped before the return for empty
    // text, which leaves none.
    cell.runs.clear();
    if (element.GetKind() == kPrgKindStatement) {
        BuildStatementRowText(element, cell.text);
    } else {
        cell.text.Assign(element.GetLineText());
    }
    cell.textSource = -1;
    const WCHAR* text = cell.text.GetText();
    const std::int64_t length = cell.text.GetLength();
    if (length == 0) return;
    if (!coloured) {
        cell.runs.push_back(NEStyledRun{0, length, DRC_T_NORMAL, 0});
    } else if (element.GetKind() == kPrgKindTextLine && element.GetBlockMark() != kPrgBlockMarkNone) {
        // In a line with a block mark, a leading "@" gets its own run: "  @ab cd" gives "  @" as
        // operator, then "ab " and "cd" as keywords.
        std::int64_t p = 0;
        while (p < length && text[p] <= 32) ++p;
        if (p < length && text[p] == u'@') {
            cell.runs.push_back(NEStyledRun{0, p + 1, DRC_T_OTHER_OPERATOR, 0});
            ColourWords(text, length, p + 1, DRC_T_OTHER_KEYWORD_NAME, cell.runs);
        } else {
            ColourWords(text, length, 0, DRC_T_OTHER_KEYWORD_NAME, cell.runs);
        }
    } else if (element.GetKind() == kPrgKindTextLine && !element.IsEmbeddedCodeLine()) {
        ColourCommentText(text, text + length, text, cell.runs);
    } else {
        // Statements and embedded code lines end up here, the latter being text lines without a
        // block mark.
        ColourStatementText(text, length, reserved, cell.runs);
    }
}

// A quote of the other kind inside a literal does not close it. For "a = 1 // x" the result is 8,
// the offset of the blank after the slashes.
std::int64_t FindLineRemarkStart(const WCHAR* text, std::int64_t length) {
    WCHAR quote = 0;
    for (std::int64_t i = 0; i + 1 < length; ++i) {
        const WCHAR c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'/' && text[i + 1] == u'/') {
            return i + 2;
        }
    }
    return -1;
}
