// Statement text normalisation: trailing semicolons, increments, compound assignments and C-style
// counting loops rewritten into plain assignments and the four-operand loop command 循环.
#include "model/statements/statement_normalize.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/number_text.h"
#include "model/few_units.h"
#include "model/number_parse.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "model/statements/operator_match.h"
#include "model/text_scan.h"
#include "model/unit_search.h"

namespace {

constexpr int kLastIntegerTypeId = 5;  // 字节, 短整数, 字符, 整数, 变整数, 长整数

bool IsBlank(WCHAR c) { return c <= 0x20; }

struct Span {
    const WCHAR* begin;
    const WCHAR* end;
    bool IsEmpty() const { return begin >= end; }
    std::int64_t Length() const { return end - begin; }
};

Span Trimmed(const WCHAR* begin, const WCHAR* end) {
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;
    return {begin, end};
}

const WCHAR* SkipBlanks(const WCHAR* p, const WCHAR* end) {
    while (p < end && IsBlank(*p)) ++p;
    return p;
}

// After text at p when the range starts with it, else null.
const WCHAR* SkipPrefix(const WCHAR* p, const WCHAR* end, const WCHAR* text, std::int64_t length) {
    if (end - p < length || !std::equal(text, text + length, p)) return nullptr;
    return p + length;
}

// A span's units as a terminated text: a short one, as most are, is copied onto the stack.
class TerminatedText {
public:
    explicit TerminatedText(Span span) {
        if (span.Length() < static_cast<std::int64_t>(std::size(m_units))) {
            std::copy(span.begin, span.end, m_units);
            m_units[span.Length()] = 0;
            m_text = m_units;
        } else {
            m_long.AssignN(span.begin, span.Length());
            m_text = m_long.GetText();
        }
    }
    TerminatedText(const TerminatedText&) = delete;
    TerminatedText& operator=(const TerminatedText&) = delete;
    const WCHAR* Get() const { return m_text; }

private:
    WCHAR m_units[32];
    CWString m_long;
    const WCHAR* m_text;
};

bool IsDecimalDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

bool ParseIntegerSpan(Span span, std::int64_t& value) {
    // Most spans are a name or a few plain digits, too few to overflow: they are answered in place.
    constexpr std::int64_t kDigitsThatFit = 18;
    if (span.IsEmpty() || (!IsDecimalDigit(*span.begin) && *span.begin != u'+' && *span.begin != u'-')) return false;
    if (span.Length() <= kDigitsThatFit && std::all_of(span.begin, span.end, IsDecimalDigit)) {
        value = 0;
        for (const WCHAR* p = span.begin; p < span.end; ++p) value = value * 10 + (*p - u'0');
        return true;
    }
    return ParseExactInt64Text(TerminatedText(span).Get(), value);
}

// expected: 0 to 9, the values a loop's bounds are compared with.
bool IsIntegerValue(Span span, std::int64_t expected) {
    if (span.Length() == 1) return *span.begin == u'0' + expected;  // most bounds: one digit or a name
    std::int64_t value;
    return ParseIntegerSpan(span, value) && value == expected;
}

// Where the code ends: the start of a "//" comment that runs to the end of the text, else the end.
// Quoted runs and comments followed by more lines are skipped.
const WCHAR* FindCodeEnd(const WCHAR* p, const WCHAR* end) {
    using LookedAt = UNITS<u'"', u'\'', u'/'>;  // the search passes over the other units
    for (p = FindFirstUnitOf<LookedAt>(p, end); p < end; p = FindFirstUnitOf<LookedAt>(p, end)) {
        if (*p == u'"' || *p == u'\'') {
            p = SkipQuotedLiteral(p, end);
            if (!p) return end;
        } else if (p + 1 < end && p[1] == u'/') {
            const WCHAR* lineFeed = std::find(p, end, u'\n');
            if (lineFeed == end) return p;
            p = lineFeed + 1;
        } else {
            ++p;
        }
    }
    return end;
}

// The piece's units at at; after them.
[[gnu::always_inline]] inline WCHAR* CopyPiece(WCHAR* at, const Span& piece) {
    if (piece.Length() <= kMaxFewUnits)
        CopyFewUnits(at, piece.begin, piece.Length());
    else
        std::copy(piece.begin, piece.end, at);
    return at + piece.Length();
}

// The pieces one after another as the whole of out (none of them in it), terminated: out is sized once
// and the pieces, most of them a few units, are copied straight into it. A template over the pieces, each
// a Span, and inline: the walk over them is unrolled where a rewrite puts them together, and the fixed
// pieces' lengths and copies are known there.
template <typename... Pieces>
[[gnu::always_inline]] inline void AssignPieces(CWString& out, const Pieces&... pieces) {
    static_assert((std::is_same_v<Pieces, Span> && ...));
    const std::int64_t length = (pieces.Length() + ...);
    auto* at = reinterpret_cast<WCHAR*>(out.SetSize((length + 1) * static_cast<std::int64_t>(sizeof(WCHAR))));
    ((at = CopyPiece(at, pieces)), ...);
    *at = 0;
}

// The decimal text of value, written in digits.
Span DecimalSpan(std::int64_t value, WCHAR (&digits)[24]) {
    if (value >= 0 && value <= 9) {  // most steps
        digits[0] = static_cast<WCHAR>(u'0' + value);
        return {digits, digits + 1};
    }
    const WCHAR* text = Int64ToText(value, digits);
    return {text, text + WideLength(text)};
}

// An increment's target that may be written twice ("n = n + 1"): no quote and no "//", brackets that
// close in order, and no leading increment sign. Any other text would come out with its open quotes or
// brackets doubled, or be rewritten again when read back.
bool IsRepeatableOperand(Span name) {
    if (name.Length() >= 2 && (name.begin[0] == u'+' || name.begin[0] == u'-') &&
        name.begin[1] == name.begin[0])
        return false;
    // Most targets are plain names: the search passes over them at once.
    using Marks = UNITS<u'"', u'\'', u'/', u'(', u')', u'[', u']', u'{', u'}'>;
    const WCHAR* first = FindFirstUnitOf<Marks>(name.begin, name.end);
    if (first == name.end) return true;
    std::u16string open;
    for (const WCHAR* p = first; p < name.end; ++p) {
        const WCHAR c = *p;
        if (c == u'"' || c == u'\'' || (c == u'/' && p + 1 < name.end && p[1] == u'/')) return false;
        if (c == u'(' || c == u'[' || c == u'{') {
            open.push_back(c == u'(' ? u')' : c == u'[' ? u']' : u'}');
        } else if (c == u')' || c == u']' || c == u'}') {
            if (open.empty() || open.back() != c) return false;
            open.pop_back();
        }
    }
    return open.empty();
}

// v, blanks, "=" (not "=="), blanks and a non-empty start value.
bool MatchLoopInit(Span init, Span v, Span& start) {
    const WCHAR* p = SkipPrefix(init.begin, init.end, v.begin, v.Length());
    if (!p) return false;
    p = SkipBlanks(p, init.end);
    if (p >= init.end || *p != u'=' || (p + 1 < init.end && p[1] == u'=')) return false;
    start = {SkipBlanks(p + 1, init.end), init.end};
    return !start.IsEmpty();
}

// v, blanks, a comparison and a non-empty target; *comparison is '<' or '>', *inclusive for "<=" or ">=".
bool MatchLoopCondition(Span condition, Span v, WCHAR* comparison, bool* inclusive, Span& target) {
    const WCHAR* p = SkipPrefix(condition.begin, condition.end, v.begin, v.Length());
    if (!p) return false;
    p = SkipBlanks(p, condition.end);
    if (p >= condition.end || (*p != u'<' && *p != u'>')) return false;
    *comparison = *p++;
    *inclusive = p < condition.end && *p == u'=';
    if (*inclusive) ++p;
    target = {SkipBlanks(p, condition.end), condition.end};
    return !target.IsEmpty();
}

// The loop's target value as a text and a suffix: t for "<" and ">", t + 1 for "<=", t - 1 for ">=",
// worked out into digits when t is an integer that allows it.
struct LoopTarget {
    Span text;
    Span suffix;
};
LoopTarget LoopTargetOf(Span t, bool inclusive, std::int64_t delta, WCHAR (&digits)[24]) {
    static constexpr WCHAR kPlusOne[] = u" + 1", kMinusOne[] = u" - 1";
    std::int64_t value;
    if (!inclusive) return {t, {}};
    if (ParseIntegerSpan(t, value) && (delta > 0 ? value < std::numeric_limits<std::int64_t>::max()
                                                 : value > std::numeric_limits<std::int64_t>::min()))
        return {DecimalSpan(value + delta, digits), {}};
    const WCHAR* suffix = delta > 0 ? kPlusOne : kMinusOne;
    return {t, {suffix, suffix + 4}};
}

// The signed step of an increment or a compound assignment over [begin, end) with its target's range;
// 0 when the range is neither. Inline: asked of every line that may be rewritten.
[[gnu::always_inline]] inline std::int64_t ParseIncrementSpan(const WCHAR* begin, const WCHAR* end, Span& outName) {
    if (!begin || end - begin < 0) return 0;
    auto isStep = [](const WCHAR* p) { return (p[0] == u'+' || p[0] == u'-') && p[1] == p[0]; };
    if (end - begin >= 3 && isStep(end - 2)) {
        outName = Trimmed(begin, end - 2);
        if (!IsRepeatableOperand(outName)) return 0;
        return end[-1] == u'+' ? 1 : -1;
    }
    if (end - begin >= 3 && isStep(begin)) {
        outName = Trimmed(begin + 2, end);
        if (!IsRepeatableOperand(outName)) return 0;
        return begin[0] == u'+' ? 1 : -1;
    }
    const WCHAR* nameEnd = SkipDottedNameInRange(begin, end);
    if (!nameEnd) return 0;
    const WCHAR* op = SkipBlanks(nameEnd, end);
    if (end - op < 4 || (op[0] != u'+' && op[0] != u'-') || op[1] != u'=') return 0;
    std::int64_t value;
    if (!ParseIntegerSpan({SkipBlanks(op + 2, end), end}, value) || value == 0 ||
        value == std::numeric_limits<std::int64_t>::min())
        return 0;
    outName = {begin, nameEnd};
    return op[0] == u'+' ? value : -value;
}

// The first semicolons of the span, up to three, outside closed quoted runs, in one pass: how many.
int FindSemicolons(Span span, const WCHAR* (&found)[3]) {
    using SemicolonOrQuote = UNITS<u';', u'"', u'\''>;
    int count = 0;
    for (const WCHAR* p = FindFirstUnitOf<SemicolonOrQuote>(span.begin, span.end); p < span.end && count < 3;
         p = FindFirstUnitOf<SemicolonOrQuote>(p, span.end)) {
        if (*p == u';') {
            found[count++] = p++;
        } else {
            const WCHAR* after = SkipQuotedLiteral(p, span.end);
            p = after ? after : p + 1;
        }
    }
    return count;
}

// Whether the bracket at open closes at end and holds exactly two semicolons outside quoted runs, put in
// semicolons. Most loop heads hold no quote and no other bracket: one search over them answers; any
// other head takes the walk of its brackets.
bool FindLoopHeadSemicolons(const WCHAR* open, const WCHAR* end, const WCHAR* (&semicolons)[3]) {
    if (end - open < 2) return false;
    using Marks = UNITS<u';', u'"', u'\'', u'(', u')', u'[', u']', u'{', u'}'>;
    const WCHAR* const close = end - 1;
    int count = 0;
    const WCHAR* p = FindFirstUnitOf<Marks>(open + 1, close);
    for (; p < close && *p == u';'; p = FindFirstUnitOf<Marks>(p + 1, close))
        if (count < 3) semicolons[count++] = p;
    if (p == close) return *close == u')' && count == 2;
    return SkipBracketedText(open, end) == end && FindSemicolons({open + 1, close}, semicolons) == 2;
}

// '循环 (init; condition; step)' with a matching variable, direction and integer type becomes
// '循环 (start, target, v, step)'; false when any part does not match.
bool ConvertCountingLoop(CPrgElement* statement, Span code, Span tail, CWString& out) {
    // Most other lines asked are increments: their first unit tells them apart.
    static constexpr WCHAR kLoop[] = u"循环";
    if (code.Length() < 2 || code.begin[0] != kLoop[0] || code.begin[1] != kLoop[1]) return false;
    if (code.Length() > 2 && IsIdentifierChar(code.begin[2])) return false;  // a longer name
    const WCHAR* p = SkipBlanks(code.begin + 2, code.end);
    const WCHAR* semicolons[3];
    if (p >= code.end || *p != u'(' || !FindLoopHeadSemicolons(p, code.end, semicolons)) return false;
    const Span inner = {p + 1, code.end - 1};
    const WCHAR* first = semicolons[0];
    const WCHAR* second = semicolons[1];
    const Span init = Trimmed(inner.begin, first), condition = Trimmed(first + 1, second);
    const Span step = Trimmed(second + 1, inner.end);

    Span v{};
    const std::int64_t s = ParseIncrementSpan(step.begin, step.end, v);
    if (s == 0 || v.IsEmpty()) return false;
    Span typeWord = {init.begin, init.begin}, assignment = init;
    if (const WCHAR* word = SkipDottedNameInRange(init.begin, init.end)) {
        const KEYWORD_INFO* row = LookupKeywordText(init.begin, word - init.begin);
        const int id = row ? row->id : -1;
        if (id > kLastIntegerTypeId) return false;
        if (id >= 0) {
            typeWord = {init.begin, word};
            assignment = {SkipBlanks(word, init.end), init.end};
        }
    }
    Span start, target;
    WCHAR comparison;
    bool inclusive;
    if (!MatchLoopInit(assignment, v, start) ||
        !MatchLoopCondition(condition, v, &comparison, &inclusive, target))
        return false;
    if ((s > 0) != (comparison == u'<')) return false;
    CPrgElementGroup* group = statement ? statement->GetGroup() : nullptr;
    if (!typeWord.IsEmpty()) {
        const TerminatedText name(v);
        if (!IsValidName(name.Get()) || !group) return false;
        CPrgElement* variable = group->InsertNewElement(kPrgKindVariable, group->IndexOf(statement));
        variable->SetName(name.Get());
        variable->SetDataTypeText(TerminatedText(typeWord).Get());
    }
    static constexpr WCHAR kOpen[] = u"循环 (", kComma[] = u", ", kClose[] = u")";
    const Span open = {kOpen, kOpen + 4}, comma = {kComma, kComma + 2}, close = {kClose, kClose + 1};
    WCHAR targetDigits[24], stepDigits[24];
    LoopTarget to = LoopTargetOf(target, inclusive, s > 0 ? 1 : -1, targetDigits);
    // A start of 0 and a target of 1 are left out (a text with a suffix is never a number).
    if (to.suffix.IsEmpty() && IsIntegerValue(to.text, 1)) to.text = {};
    const Span from = IsIntegerValue(start, 0) ? Span{} : start;
    const Span stepComma = s != 1 ? comma : Span{};
    const Span stepText = s != 1 ? DecimalSpan(s, stepDigits) : Span{};
    AssignPieces(out, open, from, comma, to.text, to.suffix, comma, v, stepComma, stepText, close, tail);
    return true;
}

// A ";" (a dropped semicolon, a counting loop) or a "++", "--", "+=" or "-=" (the increments) at p.
bool IsRewriteMark(const WCHAR* p, const WCHAR* end) {
    return *p == u';' || ((*p == u'+' || *p == u'-') && p + 1 < end && (p[1] == *p || p[1] == u'='));
}

#if defined(__SSE2__)
// Whether a mark starts at one of the eight units at p; the unit after them is read too.
bool HasMarkInEight(const WCHAR* p) {
    const __m128i unit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i sign =
        _mm_or_si128(_mm_cmpeq_epi16(unit, _mm_set1_epi16(u'+')), _mm_cmpeq_epi16(unit, _mm_set1_epi16(u'-')));
    const __m128i follows =
        _mm_or_si128(_mm_cmpeq_epi16(next, unit), _mm_cmpeq_epi16(next, _mm_set1_epi16(u'=')));
    const __m128i marks = _mm_or_si128(_mm_cmpeq_epi16(unit, _mm_set1_epi16(u';')), _mm_and_si128(sign, follows));
    return _mm_movemask_epi8(marks) != 0;
}
#endif

// Every rewrite needs one of its marks: most lines hold none and are passed over at once. Eight units
// are looked at together with the unit after each, so that a lone "+" or "-" costs no second search.
bool MayBeRewritten(const WCHAR* p, const WCHAR* end) {
#if defined(__SSE2__)
    if (end - p > 8) {
        for (; end - p > 8; p += 8)
            if (HasMarkInEight(p)) return true;
        // The units left: the eight before the last unit, some of them looked at already, then the last,
        // which only a ";" makes a mark.
        return HasMarkInEight(end - 9) || end[-1] == u';';
    }
#endif
    for (; p < end; ++p)
        if (IsRewriteMark(p, end)) return true;
    return false;
}

}  // namespace

int LookupLanguageWordId(const WCHAR* text) {
    if (IsEmptyText(text)) return -1;
    const KEYWORD_INFO* row = LookupLangTableEntryByKey(text, HashWideText(text), 0, kLangIdLast);
    return row ? row->id : -1;
}

std::int64_t ParseIncrementForm(const WCHAR* begin, const WCHAR* end, CWString& outName) {
    outName.Free();
    Span name{};
    const std::int64_t step = ParseIncrementSpan(begin, end, name);
    if (step != 0) outName.AssignN(name.begin, name.Length());
    return step;
}

namespace {

// The rewrite of a line that holds a mark, from its first unit p on. Kept out of line: most lines are
// passed over before it, without the setting up that it needs.
[[gnu::noinline]] const WCHAR* RewriteMarkedText(CPrgElement* statement, const WCHAR* p, const WCHAR* textEnd,
                                                CWString& out) {
    const WCHAR* codeEnd = FindCodeEnd(p, textEnd);
    const Span tail = {codeEnd, textEnd};
    Span code = Trimmed(p, codeEnd);
    if (code.IsEmpty()) return nullptr;
    bool droppedSemicolon = false;
    if (code.end[-1] == u';') {
        code = Trimmed(code.begin, code.end - 1);
        droppedSemicolon = true;
        if (code.IsEmpty()) return nullptr;
    }
    // A counting loop is never an increment (its text ends with its bracket, after a keyword): it is
    // looked for first, which spares it the search for a compound assignment.
    if (ConvertCountingLoop(statement, code, tail, out)) return out.GetText();
    Span name{};
    if (const std::int64_t s = ParseIncrementSpan(code.begin, code.end, name); s != 0 && !name.IsEmpty()) {
        static constexpr WCHAR kAssign[] = u" = ", kPlus[] = u" + ", kMinus[] = u" - ";
        const WCHAR* sign = s > 0 ? kPlus : kMinus;
        WCHAR digits[24];
        const Span assign = {kAssign, kAssign + 3}, step = {sign, sign + 3};
        AssignPieces(out, name, assign, name, step, DecimalSpan(s > 0 ? s : -s, digits), tail);
        return out.GetText();
    }
    if (!droppedSemicolon) return nullptr;
    AssignPieces(out, code, tail);
    return out.GetText();
}

}  // namespace

const WCHAR* NormalizeStatementText(CPrgElement* statement, const WCHAR* text, std::int64_t length,
                                   CWString& out) {
    if (!text) text = kEmptyText, length = 0;
    const WCHAR* const textEnd = text + length;
    const WCHAR* p = SkipBlanks(text, textEnd);
    if (p >= textEnd || *p == u'@' || !MayBeRewritten(p, textEnd)) return nullptr;
    return RewriteMarkedText(statement, p, textEnd, out);
}
