// Statement lines as tokens: names, keywords, literals, operators and brackets, with the rewrites the
// language's surface syntax needs (a[i], (type)x, unary minus, "=" as comparison), then the pass that
// parenthesises every operator application, tightest operators first.
#include "model/statements/statement_tokens.h"

#include <algorithm>

#include "base/hashed_text.h"
#include "base/name_rules.h"
#include "model/compile/compile_message_ids.h"
#include "model/statements/operator_match.h"

namespace {

constexpr WCHAR kOpen[] = u"(";
constexpr WCHAR kWrapOpen[] = u"(";  // the same bracket, put in by the wrapping pass
constexpr WCHAR kClose[] = u")";
constexpr WCHAR kComma[] = u",";

const KEYWORD_INFO& Row(int id) { return KeywordInfoTable[id]; }

bool IsBlank(WCHAR c) { return c != 0 && c <= 0x20; }

// What a unit starts in a statement line, for the tokeniser's dispatch.
enum UnitStart : std::uint8_t {
    kStartsOperator,
    kStartsName,
    kStartsNumber,
    kStartsQuoted,
    kStartsBracket,
    kStartsSlash,
    kStartsDollar,
};

// The ASCII units' starts and whether each goes on a name, looked up for the units most lines are made
// of: ASCII letters and "_" start names (IsIdentifierStartChar), digits go on them (IsIdentifierChar).
struct ASCII_UNITS {
    UnitStart starts[128];
    bool inName[128];
};

constexpr ASCII_UNITS kAsciiUnits = [] {
    ASCII_UNITS units{};
    for (int c = 0; c < 128; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        units.inName[c] = letter || digit;
        if (letter)
            units.starts[c] = kStartsName;
        else if (digit)
            units.starts[c] = kStartsNumber;
        else if (c == '"' || c == '\'')
            units.starts[c] = kStartsQuoted;
        else if (c == '(' || c == ')' || c == '[' || c == ']' || c == ',')
            units.starts[c] = kStartsBracket;
        else
            units.starts[c] = c == '/' ? kStartsSlash : c == '$' ? kStartsDollar : kStartsOperator;
    }
    return units;
}();

// From U+3400 up to the full-width forms every unit goes on a name and none is changed by the operator
// text rewriting; a unit from 128 up outside that run may be, and the scans note that they passed one.
bool IsPlainNameUnit(WCHAR c) { return c >= 0x3400 && c < 0xFF01; }

UnitStart StartOf(WCHAR c, bool& passedRewritable) {
    if (c < 128) return kAsciiUnits.starts[c];
    if (IsPlainNameUnit(c)) return kStartsName;
    passedRewritable = true;
    return IsIdentifierStartChar(c) ? kStartsName : kStartsOperator;
}

bool IsNameUnit(WCHAR c, bool& passedRewritable) {
    if (c < 128) return kAsciiUnits.inName[c];
    if (IsPlainNameUnit(c)) return true;
    passedRewritable = true;
    return IsIdentifierStartChar(c);
}

bool IsOperatorId(int id) { return id >= kLangIdFirstOperator && id <= kLangIdLastOperator; }
bool IsStatementKeyword(int id) { return id >= kLangIdFirstStatement && id <= kLangIdLast; }
bool IsKeywordWithOperands(int id) { return IsStatementKeyword(id) && Row(id).operandCount > 0; }

bool IsPunct(const STATEMENT_TOKEN& t, WCHAR c) { return t.kind == kStmtTokPunct && t.text[0] == c; }
bool IsOpener(const STATEMENT_TOKEN& t) {
    return t.kind == kStmtTokPunct && (t.text[0] == u'(' || t.text[0] == u'[' || t.text[0] == u'{');
}
bool IsCloser(const STATEMENT_TOKEN& t) {
    return t.kind == kStmtTokPunct && (t.text[0] == u')' || t.text[0] == u']' || t.text[0] == u'}');
}
bool IsLiteral(const STATEMENT_TOKEN& t) { return t.kind >= kStmtTokNumber && t.kind <= kStmtTokBool; }
// An operator token's id is an operator row.
bool IsUnaryOperator(const STATEMENT_TOKEN& t) {
    return t.kind == kStmtTokOperator && Row(t.id).operandCount < 2;
}

STATEMENT_TOKEN Punct(const WCHAR* text) { return {kStmtTokPunct, -1, 1, text}; }
STATEMENT_TOKEN RowToken(int kind, const KEYWORD_INFO& row) {
    return {static_cast<std::int16_t>(kind), static_cast<std::int16_t>(row.id), static_cast<std::int32_t>(row.length),
            row.name};
}
STATEMENT_TOKEN OperatorToken(int id) { return RowToken(kStmtTokOperator, Row(id)); }
// A name, number or quoted token, whose text is its piece of the line.
STATEMENT_TOKEN LineToken(int kind, const WCHAR* text, std::int64_t length) {
    return {static_cast<std::int16_t>(kind), -1, static_cast<std::int32_t>(length), text};
}

}  // namespace

// The levels as bits, found once.
bool IsRightToLeftLevel(std::int64_t precedence) {
    static const std::uint32_t rightToLeft = [] {
        std::uint32_t seen = 0, bits = 0;
        for (int id = kLangIdFirstOperator; id <= kLangIdLastOperator; ++id) {
            const std::uint32_t level = 1u << (Row(id).precedence & 31);
            if (seen & level) continue;
            seen |= level;
            if (Row(id).flags & KWF_RIGHT_TO_LEFT) bits |= level;
        }
        return bits;
    }();
    return precedence >= 0 && precedence < 32 && (rightToLeft >> precedence & 1) != 0;
}

std::int64_t GetTrimmedLength(const WCHAR* text) {
    std::int64_t n = WideLength(text);
    while (n > 0 && text[n - 1] <= 0x20) --n;
    return n;
}

bool IsCallOpening(const STATEMENT_TOKEN& token) {
    return token.kind == kStmtTokPunct && token.text == kOpen;
}

std::int64_t FindOpeningBracketToken(const STATEMENT_TOKEN* tokens, std::int64_t last) {
    std::int64_t depth = 0;
    for (std::int64_t i = last; i >= 0; --i) {
        if (IsCloser(tokens[i]))
            ++depth;
        else if (IsOpener(tokens[i]) && --depth == 0)
            return i;
    }
    return -1;
}

// ---- tokenising ----

void CStatementTokens::Grow(std::size_t needed) { m_tokens.resize(std::max(needed, 2 * m_tokens.size())); }

void CStatementTokens::Insert(std::int64_t index, const STATEMENT_TOKEN& token) {
    MakeRoom(1);
    STATEMENT_TOKEN* t = m_tokens.data();
    std::copy_backward(t + index, t + m_count + 1, t + m_count + 2);
    t[index] = token;
    ++m_count;
}

void CStatementTokens::Bracket(std::int64_t first, std::int64_t last) {
    MakeRoom(2);
    const std::int64_t n = Count();
    STATEMENT_TOKEN* t = m_tokens.data();
    std::copy_backward(t + last + 1, t + n + 1, t + n + 3);
    t[last + 2] = Punct(kClose);
    std::copy_backward(t + first, t + last + 1, t + last + 2);
    t[first] = Punct(kWrapOpen);
    m_count += 2;
}

void CStatementTokens::RemoveAt(std::int64_t index) {
    STATEMENT_TOKEN* t = m_tokens.data();
    std::copy(t + index + 1, t + m_count + 1, t + index);
    --m_count;
}

// Inline: every token of a line is added here, into the room Tokenize made.
[[gnu::always_inline]] inline int CStatementTokens::Add(const STATEMENT_TOKEN& token) {
    const std::int64_t n = Count();
    if (n > 0 && At(n - 1)->id == kLangIdMember && token.kind != kStmtTokName) return kCompileMsgNameAfterDot;
    m_tokens[static_cast<std::size_t>(m_count++)] = token;
    return 0;
}

STATEMENT_TOKEN CStatementTokens::NegativeNumberToken(const WCHAR* digits, std::int64_t length) {
    WCHAR* at = m_textsEnd;
    *at = u'-';
    std::copy(digits, digits + length, at + 1);
    at[length + 1] = 0;
    m_textsEnd = at + length + 2;
    return LineToken(kStmtTokNumber, at, length + 1);
}

int CStatementTokens::Tokenize(const WCHAR* text, std::int64_t length, bool isExpressionPart) {
    const int result = TokenizeLine(text, length, isExpressionPart);
    *At(m_count) = {kStmtTokEnd, -1, 0, kEmptyText};
    return result;
}

// Inline: Tokenize is its only caller.
[[gnu::always_inline]] inline int CStatementTokens::TokenizeLine(const WCHAR* text, std::int64_t length, bool isExpressionPart) {
    const WCHAR* p = text ? text : kEmptyText;
    if (!text) length = 0;
    m_count = 0;
    m_passedRewritable = false;
    // Room for every token: each step takes at least one unit and adds at most two tokens (a "[" its
    // operator and bracket, a ")" a cast after it), and none starts past the limit.
    MakeRoom(std::min(2 * length, kMaxStatementTokens + 1));
    // Room for every negative number's text: the line's units, once each, and a terminator per token (a
    // bracket may add two tokens past the limit).
    const auto room = static_cast<std::size_t>(length + std::min(length, kMaxStatementTokens + 2) + 1);
    if (m_texts.size() < room) m_texts.resize(room);
    m_textsEnd = m_texts.data();
    m_brackets.clear();
    m_comment.clear();
    for (;;) {
        while (IsBlank(*p)) ++p;
        const WCHAR c = *p;
        if (c == 0) break;
        if (Count() >= kMaxStatementTokens) return kCompileMsgBadSyntax;
        int result;
        switch (StartOf(c, m_passedRewritable)) {
        case kStartsName:
            result = AddName(p);
            break;
        case kStartsNumber:
            result = AddNumber(p);
            break;
        case kStartsQuoted:
            result = AddQuoted(p);
            break;
        case kStartsBracket:
            result = AddBracket(c);
            ++p;
            break;
        case kStartsDollar:
            return kCompileMsgMisplacedChar;
        case kStartsSlash:
            if (p[1] == u'/') {
                TakeComment(p + 2);
                return m_brackets.empty() ? 0 : kCompileMsgBracketMismatch;
            }
            [[fallthrough]];
        default:
            result = AddOperator(p, isExpressionPart);
            break;
        }
        if (result != 0) return result;
    }
    return m_brackets.empty() ? 0 : kCompileMsgBracketMismatch;
}

// Names and numbers are walked with a local pointer and p set once after them, not stored at every unit.
[[gnu::always_inline]] inline int CStatementTokens::AddName(const WCHAR*& p) {
    const WCHAR* const start = p;
    const WCHAR* after = start;
    while (IsNameUnit(*++after, m_passedRewritable)) {
    }
    p = after;
    const std::int64_t length = after - start;
    if (const KEYWORD_INFO* row = LookupKeywordText(start, length)) {
        const std::int64_t n = Count();
        if (row->id == kLangIdIf && n > 0 && At(n - 1)->id == kLangIdElse) return 0;  // 否则 如果
        int kind = kStmtTokName;
        if (row->id == kLangIdTrue || row->id == kLangIdFalse)
            kind = kStmtTokBool;
        else if (IsOperatorId(row->id))
            kind = kStmtTokOperator;
        return Add(RowToken(kind, *row));
    }
    // 且 and 或 between blanks are the operators && and ||, so as names they could not be written back.
    if (length == 1 && (*start == u'且' || *start == u'或')) return kCompileMsgBadSyntax;
    static constexpr WCHAR kElseIf[] = u"否则如果";
    if (length == 4 && std::equal(start, after, kElseIf))
        return Add(RowToken(kStmtTokName, Row(kLangIdElse)));
    return Add(LineToken(kStmtTokName, start, length));
}

[[gnu::always_inline]] inline int CStatementTokens::AddNumber(const WCHAR*& p) {
    const WCHAR* const start = p;
    const WCHAR* after = start;
    while (IsNameUnit(*after, m_passedRewritable) || *after == u'.') ++after;
    p = after;
    const std::int64_t n = Count();
    if (n > 0 && At(n - 1)->id == kLangIdNegate) {
        RemoveAt(n - 1);
        return Add(NegativeNumberToken(start, p - start));
    }
    return Add(LineToken(kStmtTokNumber, start, p - start));
}

[[gnu::always_inline]] inline int CStatementTokens::AddQuoted(const WCHAR*& p) {
    const WCHAR quote = *p;
    const int missing = quote == u'"' ? kCompileMsgMissingDoubleQuote : kCompileMsgMissingSingleQuote;
    const WCHAR* start = p++;
    for (;; ++p) {
        if (*p == 0 || *p == u'\n') return missing;
        if (*p == u'\\') {
            if (p[1] == 0 || p[1] == u'\n') return missing;
            ++p;
        } else if (*p == quote) {
            break;
        }
    }
    ++p;
    return Add(LineToken(quote == u'"' ? kStmtTokText : kStmtTokChar, start, p - start));
}

[[gnu::always_inline]] inline int CStatementTokens::AddBracket(WCHAR c) {
    if (c == u',') return Add(Punct(kComma));
    if (c == u'(' || c == u'[') {
        if (c == u'[') {
            const std::int64_t n = Count();
            const bool afterOperand = n > 0 && (At(n - 1)->kind == kStmtTokName || IsPunct(*At(n - 1), u')'));
            if (!afterOperand) return kCompileMsgBadSyntax;
            if (int result = Add(OperatorToken(kLangIdIndex))) return result;
        }
        m_brackets.push_back({c, Count()});
        return Add(Punct(kOpen));
    }
    if (m_brackets.empty()) return kCompileMsgBracketMismatch;
    const OPEN_BRACKET open = m_brackets.back();
    if ((c == u')') != (open.unit == u'(')) return kCompileMsgBracketMismatch;
    m_brackets.pop_back();
    if (int result = Add(Punct(kClose))) return result;
    // A cast's brackets end on a name: most closing brackets are passed without the call.
    if (c == u')' && At(Count() - 2)->kind == kStmtTokName) AddCastAfterClose(open.token);
    return 0;
}

// "(name)" or "(a.b)" not preceded by a name (which would make it a call) is a type cast of what follows.
void CStatementTokens::AddCastAfterClose(std::int64_t open) {
    const std::int64_t close = Count() - 1;
    if (open > 0 && At(open - 1)->kind == kStmtTokName) return;
    std::int64_t i = open + 1;
    for (;;) {
        if (i >= close || At(i)->kind != kStmtTokName) return;
        if (++i == close) break;
        if (At(i)->id != kLangIdMember) return;
        ++i;
    }
    Insert(Count(), OperatorToken(kLangIdCast));
}

[[gnu::always_inline]] inline int CStatementTokens::AddOperator(const WCHAR*& p, bool isExpressionPart) {
    const KEYWORD_INFO* row = MatchOperatorAt(p);
    if (!row) return kCompileMsgMisplacedChar;
    p += row->length;
    int id = row->id;
    const std::int64_t n = Count();
    const STATEMENT_TOKEN* prev = n > 0 ? At(n - 1) : nullptr;
    if (id == kLangIdAssign) {
        // The operands of a leading keyword are parenthesised later: "如果 a = b" compares.
        const bool keywordOperand = n > 0 && At(0)->kind == kStmtTokName && IsKeywordWithOperands(At(0)->id);
        const bool assignment = !isExpressionPart && m_brackets.empty() && !keywordOperand &&
                                (!prev || prev->kind == kStmtTokName || IsPunct(*prev, u')'));
        if (!assignment) id = kLangIdEquals;
    } else if (id == kLangIdSubtract) {
        const bool negation = !prev || prev->kind == kStmtTokOperator || IsPunct(*prev, u'(') ||
                              IsPunct(*prev, u',') || (n == 1 && IsKeywordWithOperands(prev->id));
        if (negation) id = kLangIdNegate;
    }
    return Add(OperatorToken(id));
}

void CStatementTokens::TakeComment(const WCHAR* p) {
    if (*p == u' ') ++p;
    m_comment.assign(p, static_cast<std::size_t>(GetTrimmedLength(p)));
}

void CStatementTokens::ParenthesiseOperandsOfKeyword() {
    if (At(0)->kind != kStmtTokName || !IsKeywordWithOperands(At(0)->id)) return;
    if (IsPunct(*At(1), u'(')) return;
    Insert(1, Punct(kOpen));
    Insert(Count(), Punct(kClose));
}

// ---- wrapping operator applications ----

std::int64_t CStatementTokens::MatchingClose(std::int64_t index) const {
    std::int64_t depth = 0;
    for (std::int64_t i = index, n = Count(); i < n; ++i) {
        if (IsOpener(*At(i)))
            ++depth;
        else if (IsCloser(*At(i)) && --depth == 0)
            return i;
    }
    return -1;
}

int CStatementTokens::WrapOperators() {
    // Wrapping adds only brackets, so the levels of the operators the line holds are all there is to pass.
    std::uint32_t levels = 0;
    for (const STATEMENT_TOKEN* token = Begin(); token < Begin() + Count(); ++token)
        if (token->kind == kStmtTokOperator) levels |= 1u << (Row(token->id).precedence & 31);
    for (std::int64_t precedence = 1; precedence <= 9; ++precedence)
        if (levels & (1u << precedence))
            if (int result = WrapGroup(precedence)) return result;
    return 0;
}

int CStatementTokens::WrapGroup(std::int64_t precedence) {
    const bool rightToLeft = IsRightToLeftLevel(precedence);
    auto inGroup = [&](std::int64_t i) {
        return At(i)->kind == kStmtTokOperator && Row(At(i)->id).precedence == precedence;
    };
    if (rightToLeft) {
        for (std::int64_t i = Count() - 1; i >= 0; --i)
            if (inGroup(i))
                if (int result = WrapAt(i, precedence)) return result;
    } else {
        for (std::int64_t i = 0; i < Count(); ++i)
            if (inGroup(i))
                if (int result = WrapAt(i, precedence)) return result;
    }
    return 0;
}

// Parenthesises the application of the operator at index; index moves with the operator.
int CStatementTokens::WrapAt(std::int64_t& index, std::int64_t precedence) {
    const bool unary = IsUnaryOperator(*At(index));
    const std::int64_t n = Count();
    std::int64_t left = index;
    if (!unary) {
        if (index == 0) return kCompileMsgBadSyntax;
        const STATEMENT_TOKEN& prev = *At(index - 1);
        if (IsLiteral(prev) || prev.kind == kStmtTokName) {
            left = index - 1;
        } else if (IsPunct(prev, u')')) {
            left = FindOpeningBracketToken(Begin(), index - 1);
            if (left < 0) return kCompileMsgBracketMismatch;
            if (left > 0) {
                const STATEMENT_TOKEN& before = *At(left - 1);
                if (before.kind == kStmtTokName ||
                    (IsUnaryOperator(before) && Row(before.id).precedence < precedence))
                    --left;
            }
        } else {
            return kCompileMsgBadSyntax;
        }
    }
    const std::int64_t first = index + 1;
    if (first >= n) return kCompileMsgBadSyntax;
    const STATEMENT_TOKEN& next = *At(first);
    const bool openFollows = first + 1 < n && IsPunct(*At(first + 1), u'(');
    std::int64_t right;
    if (IsLiteral(next)) {
        right = first;
    } else if (IsPunct(next, u'(')) {
        right = MatchingClose(first);
    } else if (next.kind == kStmtTokName) {
        right = openFollows ? MatchingClose(first + 1) : first;
    } else if (next.kind == kStmtTokOperator && Row(next.id).operandCount <= 1 &&
               Row(next.id).precedence <= precedence && openFollows) {
        right = MatchingClose(first + 1);
    } else {
        return kCompileMsgBadSyntax;
    }
    if (right < 0) return kCompileMsgBracketMismatch;
    if (unary) {
        Bracket(index + 1, right);
    } else {
        Bracket(left, right);
        ++index;
    }
    return 0;
}
