// The tokens of statement lines: what each unit starts (a name, a number, a quoted run, a bracket, a
// comment, an operator or a fault), names that run on over digits and units from 128 up, and the
// rewrites the tokeniser makes as it goes.
#include "model/statements/statement_tokens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/name_rules.h"
#include "model/compile/compile_message_ids.h"
#include "port/text_codec.h"

namespace {

// The tokens as "kind:id:text" separated by blanks, then "//" and the comment when there is one; or
// "!" and the message id. Every token's text is checked to be its piece of the line or a terminated text
// of its length.
std::string Tokens(const std::u16string& text) {
    CStatementTokens tokens;
    if (const int result = tokens.Tokenize(text.c_str(), static_cast<std::int64_t>(text.size()), false))
        return "!" + std::to_string(result);
    std::string out;
    const std::less_equal<const WCHAR*> notAfter;
    for (std::int64_t i = 0; i < tokens.Count(); ++i) {
        const STATEMENT_TOKEN& token = tokens.Begin()[i];
        const std::u16string tokenText(token.text, static_cast<std::size_t>(token.length));
        const bool inLine = notAfter(text.data(), token.text) && notAfter(token.text + token.length, text.data() + text.size());
        EXPECT_TRUE(inLine || token.text[token.length] == 0)
            << Utf16ToUtf8(tokenText.data(), tokenText.size()) << " in " << Utf16ToUtf8(text.data(), text.size());
        out += (i ? " " : "") + std::to_string(token.kind) + ":" + std::to_string(token.id) + ":" +
               Utf16ToUtf8(tokenText.data(), tokenText.size());
    }
    const std::u16string comment = tokens.GetComment();
    if (!comment.empty()) out += " //" + Utf16ToUtf8(comment.data(), comment.size());
    return out;
}

}  // namespace

TEST(StatementTokens, EachUnitStartsItsToken) {
    const std::string misplaced = "!" + std::to_string(kCompileMsgMisplacedChar);
    struct Case {
        std::u16string text;
        std::string tokens;
    } cases[] = {
        {u"", ""},
        {u"a_1 _b Zz", "5:-1:a_1 5:-1:_b 5:-1:Zz"},
        {u"和2 ａｂ", "5:-1:和2 5:-1:ａｂ"},         // units from 128 up and full-width letters start names
        {u"x１", "!" + std::to_string(kCompileMsgMisplacedChar)},  // a full-width digit ends a name
        {u"12 3.5e 0x1F", "1:-1:12 1:-1:3.5e 1:-1:0x1F"},
        {u"\"a b\" 'c'", "3:-1:\"a b\" 2:-1:'c'"},
        {u"f(a, b[1])", "5:-1:f 7:-1:( 5:-1:a 7:-1:, 5:-1:b 6:24:$取数组成员 7:-1:( 1:-1:1 7:-1:) 7:-1:)"},
        {u"a / b // c  ", "5:-1:a 6:28:/ 5:-1:b //c"},
        {u"a//b", "5:-1:a //b"},
        {u"a + -1 - b", "5:-1:a 6:30:+ 1:-1:-1 6:31:- 5:-1:b"},
        {u"a = b == c", "5:-1:a 6:41:= 5:-1:b 6:37:== 5:-1:c"},
        {u"真 属于 假", "4:20:真 6:36:属于 4:21:假"},
        {u"(整数)x", "7:-1:( 5:3:整数 7:-1:) 6:26:$类型转换 5:-1:x"},
        {u"否则如果 a", "5:45:否则 5:-1:a"},  // the written-together form is the else's row alone
        {u"a $ b", misplaced},
        {u"a \u3000 b", misplaced},  // the ideographic space starts nothing
        {u"a # b", misplaced},
        {u"(a", "!" + std::to_string(kCompileMsgBracketMismatch)},
        {u"(a // )", "!" + std::to_string(kCompileMsgBracketMismatch)},
        {u"\"a", "!" + std::to_string(kCompileMsgMissingDoubleQuote)},
        {u"a. 1", "!" + std::to_string(kCompileMsgNameAfterDot)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
}

// Every ASCII unit starts a name exactly when IsIdentifierStartChar says so, and goes on one exactly when
// IsIdentifierChar does, as the tokeniser's table of ASCII units must agree.
TEST(StatementTokens, AsciiUnitsAgreeWithTheNameRules) {
    for (WCHAR c = 1; c < 128; ++c) {
        if (c <= 0x20 || c == u'"' || c == u'\'') continue;  // blanks and quotes start no token of their own
        SCOPED_TRACE(static_cast<int>(c));
        CStatementTokens alone;
        const std::u16string unit(1, c);
        const bool startsName = alone.Tokenize(unit.c_str(), 1, false) == 0 && alone.Count() == 1 &&
                                alone.Begin()[0].kind == kStmtTokName;
        EXPECT_EQ(startsName, IsIdentifierStartChar(c));
        CStatementTokens after;
        const std::u16string name = u"名" + unit;
        const bool goesOn = after.Tokenize(name.c_str(), 2, false) == 0 && after.Count() == 1;
        EXPECT_EQ(goesOn, IsIdentifierChar(c));
    }
}

// After the line's last token lies one of kind kStmtTokEnd, whatever the passes over the tokens put in
// or took out (a negative number's sign, a cast, a keyword's brackets, the wrapping of operators), for a
// line that fails, and for a short line read after a longer one into the same tokens.
TEST(StatementTokens, TheEndTokenFollowsTheLastToken) {
    struct Case {
        std::u16string text;
        bool parenthesise;
        bool wrap;
    } cases[] = {
        {u"", false, false},
        {u"a = -1", false, false},
        {u"x = (整数)y", false, false},
        {u"返回 a + 1", true, false},
        {u"a = b * c + d % e", false, true},
        {u"返回 (a + b) * c", true, true},
        {u"a $ b", false, false},
        {u"a", false, false},
    };
    CStatementTokens tokens;  // one for every line, as the statement parser keeps it
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const int result = tokens.Tokenize(c.text.c_str(), static_cast<std::int64_t>(c.text.size()), false);
        if (c.parenthesise) tokens.ParenthesiseKeywordOperands();
        if (c.wrap) EXPECT_EQ(tokens.WrapOperators(), 0);
        EXPECT_EQ(result != 0, c.text == u"a $ b");
        for (std::int64_t i = 0; i < tokens.Count(); ++i) EXPECT_NE(tokens.Begin()[i].kind, kStmtTokEnd) << i;
        EXPECT_EQ(tokens.Begin()[tokens.Count()].kind, kStmtTokEnd);
    }
}
