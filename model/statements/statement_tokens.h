// The tokens of a statement line and the pass that wraps every operator application in parentheses,
// so that the tree builder sees one operator between two operands inside each pair of parentheses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/lang_table.h"
#include "base/wstring.h"

// Keyword-table rows the statement code treats specially.
inline constexpr int kLangIdTrue = 20, kLangIdFalse = 21;
inline constexpr int kLangIdMember = 23;  // "."
inline constexpr int kLangIdIndex = 24;   // "$取数组成员", written a[i]
inline constexpr int kLangIdNegate = 25;  // "$取负数", written -a
inline constexpr int kLangIdCast = 26;    // "$类型转换", written (type)a
inline constexpr int kLangIdDivide = 28, kLangIdModulo = 29, kLangIdSubtract = 31;
inline constexpr int kLangIdFirstComparison = 32, kLangIdLastComparison = 38;
inline constexpr int kLangIdEquals = 37;  // "=="
inline constexpr int kLangIdAssign = 41;  // "="
inline constexpr int kLangIdIf = 44, kLangIdElse = 45;

// Token kinds.
inline constexpr int kStmtTokEnd = 0;  // the one after a line's last token
inline constexpr int kStmtTokNumber = 1;
inline constexpr int kStmtTokChar = 2;      // in apostrophes, quotes kept
inline constexpr int kStmtTokText = 3;      // in double quotes, quotes kept
inline constexpr int kStmtTokBool = 4;      // 真 or 假
inline constexpr int kStmtTokName = 5;      // name, type name or keyword
inline constexpr int kStmtTokOperator = 6;  // rows 23 to 41
inline constexpr int kStmtTokPunct = 7;     // ( ) [ ] ,

// Sixteen bytes, so that a token goes by value in registers.
struct STATEMENT_TOKEN {
    std::int16_t kind;
    std::int16_t id;      // keyword-table row, or -1
    std::int32_t length;  // the text's units
    // A table text or a fixed bracket text, both terminated; a negative number's own terminated copy; or,
    // for the other names, numbers and quoted runs, the token's piece of the line, which the tokens are
    // used within and which only the length ends.
    const WCHAR* text;
};
static_assert(sizeof(STATEMENT_TOKEN) == 16);

// Limits that keep hostile statement lines from exhausting time or stack: a line with more tokens, or
// nested deeper, is refused as invalid syntax.
inline constexpr std::int64_t kMaxStatementTokens = 4096;
inline constexpr int kMaxStatementDepth = 1024;

// One statement line's tokens. A parser keeps one for all the statements it reads: the arrays keep their
// memory from line to line.
class CStatementTokens {
public:
    // Tokenises a normalised statement line of length units; the "//" comment is kept apart. 0 or a
    // message id. What an earlier line left is dropped first. Tokens point into the line, which is to
    // outlive their use.
    int Tokenize(const WCHAR* text, std::int64_t length, bool isExpressionPart);
    // A leading keyword with operands and no "(" after it gets its operands parenthesised. Inline: most
    // lines start with no statement keyword.
    void ParenthesiseKeywordOperands() {
        if (Count() >= 2 && At(0)->id >= kLangIdFirstStatement) ParenthesiseOperandsOfKeyword();
    }
    // Wraps every operator application in parentheses, tightest operators first. 0 or a message id.
    int WrapOperators();

    // Whether the last line tokenised holds, outside its quoted runs and its comment, a unit that the
    // operator text rewriting may change (from 128 up, below U+3400 or from the full-width forms on). A
    // line that tokenises without one reads the same rewritten.
    bool PassedRewritableUnit() const { return m_passedRewritable; }

    // The line's tokens, followed by one of kind kStmtTokEnd: a reader walking them stops there without
    // asking for the count.
    const STATEMENT_TOKEN* Begin() const { return m_tokens.data(); }
    std::int64_t Count() const { return m_count; }
    const WCHAR* GetComment() const { return m_comment.c_str(); }
    std::int64_t GetCommentLength() const { return static_cast<std::int64_t>(m_comment.size()); }

private:
    STATEMENT_TOKEN* At(std::int64_t i) { return m_tokens.data() + i; }
    const STATEMENT_TOKEN* At(std::int64_t i) const { return m_tokens.data() + i; }
    // ParenthesiseKeywordOperands for a line whose first token may be a statement keyword.
    void ParenthesiseOperandsOfKeyword();
    // The token array holds room for tokens more than the line has, and the end token after them.
    // Inline: the array seldom grows.
    void MakeRoom(std::int64_t tokens) {
        const auto needed = static_cast<std::size_t>(m_count + tokens + 1);
        if (m_tokens.size() < needed) Grow(needed);
    }
    void Grow(std::size_t needed);
    // Tokenize's steps up to the end token.
    int TokenizeLine(const WCHAR* text, std::int64_t length, bool isExpressionPart);
    void Insert(std::int64_t index, const STATEMENT_TOKEN& token);
    // Encloses the tokens first to last in a "(" put in by the wrapping and a ")", in one move.
    void Bracket(std::int64_t first, std::int64_t last);
    void RemoveAt(std::int64_t index);
    int Add(const STATEMENT_TOKEN& token);
    // A number token whose text is a terminated copy of the digits after a "-".
    STATEMENT_TOKEN NegativeNumberToken(const WCHAR* digits, std::int64_t length);

    // Tokenising steps; each returns 0 or a message id and moves p. They are inline in Tokenize's loop,
    // so that p stays in a register from token to token.
    int AddName(const WCHAR*& p);
    int AddNumber(const WCHAR*& p);
    int AddQuoted(const WCHAR*& p);
    int AddBracket(WCHAR c);
    int AddOperator(const WCHAR*& p, bool isExpressionPart);
    // After the ")" just added, of the "(" at index open.
    void AddCastAfterClose(std::int64_t open);
    void TakeComment(const WCHAR* p);

    // Wrapping steps.
    int WrapGroup(std::int64_t precedence);
    int WrapAt(std::int64_t& index, std::int64_t precedence);
    // The index of the ")" matching the "(" at index, or -1.
    std::int64_t MatchingClose(std::int64_t index) const;

    std::vector<STATEMENT_TOKEN> m_tokens;  // the line's are the first m_count, then the end token; the rest is room
    std::int64_t m_count = 0;
    // The negative numbers' texts, each terminated, one after another up to m_textsEnd. Room for them all
    // is made before tokenising (the digits are disjoint pieces of the line, each "-" taken from the
    // operator before them, and there are at most kMaxStatementTokens), so the buffer never moves while
    // the tokens point into it.
    std::vector<WCHAR> m_texts;
    WCHAR* m_textsEnd = nullptr;
    struct OPEN_BRACKET {
        WCHAR unit;          // "(" or "["
        std::int64_t token;  // the index of its "(" token
    };
    std::vector<OPEN_BRACKET> m_brackets;  // open brackets of the tokeniser
    std::u16string m_comment;
    bool m_passedRewritable = false;
};

// A "(" that can open an argument list: one of the text, or one put after a leading keyword; not one
// that the wrapping put in front of an operand.
bool IsCallOpening(const STATEMENT_TOKEN& token);

// Whether the operators of a precedence level apply from right to left, as the level's first operator in
// table order says.
bool IsRightToLeftLevel(std::int64_t precedence);

// The length of a text without its trailing characters up to U+0020.
std::int64_t GetTrimmedLength(const WCHAR* text);

// From the closing bracket at index last, walks back to its opening bracket of any kind and returns that
// bracket's index (the token before it is the one at index - 1), or -1 when there is no match.
std::int64_t FindOpeningBracketToken(const STATEMENT_TOKEN* tokens, std::int64_t last);
