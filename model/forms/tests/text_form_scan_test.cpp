// Scanning the text form: logical lines and their continuations, runs with quotes, brackets and
// comments, and the text of a run without its comments.
#include "model/forms/text_form_scan.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "model/forms/tests/text_form_support.h"

namespace {

// The logical lines of a text, read with a memo of the text's scans or without one.
std::vector<std::string> LogicalLines(const std::u16string& text, bool statementContext, std::int64_t* lines,
                                      bool withMemo = false) {
    std::vector<std::string> out;
    const WCHAR* cursor = text.c_str();
    const WCHAR* end = cursor + text.size();
    TEXT_SCAN_MEMO memo(cursor, end);
    std::int64_t counter = 1;
    while (cursor < end) {
        TEXT_RANGE range;
        ReadLogicalLine(cursor, end, range, statementContext, counter, withMemo ? &memo : nullptr);
        out.push_back(U8(std::u16string(range.begin, range.end).c_str()));
    }
    if (lines) *lines = counter;
    return out;
}

TEST(TextFormScanTest, LogicalLines) {
    struct Case {
        std::u16string text;
        bool statementContext;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {u"  x = 1  \r\n\r\ny", true, {"x = 1", "", "y"}},
        {u"class A {  // c\r\n", false, {"class A", "{  // c"}},
        {u"如果 (a) {\n}\n", true, {"如果 (a)", "{", "}"}},
        {u"f(\n  a, b)\nz", true, {"f(\n  a, b)", "z"}},
        {u"f(\n  a, b)\nz", false, {"f(", "a, b)", "z"}},
        {u"f(a,\nb)", true, {"f(a,", "b)"}},
        {u"f(\n", true, {"f("}},
        {u"x = {\n1,\n2}\ny", true, {"x = {\n1,\n2}", "y"}},
        {u"const a =\n  {1,\n 2}  \nz", false, {"const a =\n  {1,\n 2}", "z"}},
        {u"a == {\n}", true, {"a ==", "{", "}"}},
        {u"var v <a\n  b> = {\n1}\nz", false, {"var v <a\n  b> = {\n1}", "z"}},
        {u"var v 为 整数[2] <a\n b>\nz", false, {"var v 为 整数[2] <a\n b>", "z"}},
        {u"<a\n> x\ny", true, {"<a\n> x", "y"}},
        {u"<a> @x (\ny", true, {"<a> @x (", "y"}},
        {u"@raw {\ny", true, {"@raw {", "y"}},
        {u"# <x\ny>", false, {"# <x", "y>"}},
        {u"# x {\ny", false, {"# x {", "y"}},
        {u"x \"(\"\ny", true, {"x \"(\"", "y"}},
        {u"f( // (\n)\n", true, {"f( // (\n)"}},
        // A line that ran on still leaves a block opened at its end to the next line.
        {u"如果 (\n a && b) {\nx\n}", true, {"如果 (\n a && b)", "{", "x", "}"}},
        {u"x = {\n1} {\n}", true, {"x = {\n1}", "{", "}"}},
        {u"x = {\n1} = {\n2}\n", true, {"x = {\n1} = {\n2}"}},
        {u"x{ {\ny", true, {"x{ {", "y"}},
        // A statement whose text is a lone "{" keeps it; a declaration's brace still opens its block.
        {u"<> {\ny", true, {"<> {", "y"}},
        {u"<a> x {\ny", true, {"<a> x", "{", "y"}},
        {u"class A <public> {\n}", false, {"class A <public>", "{", "}"}},
        {u"f(\n{\n  a\n}  // c\n)", true, {"f(", "{", "a", "}  // c", ")"}},
        {u"f(\n{1}, {\n2})", true, {"f(\n{1}, {\n2})"}},
        // Searches that a memo answers for later lines: brackets and lists that never close, and the
        // lines that open runs inside runs already scanned.
        {u"f(\nf(\nf(\n", true, {"f(", "f(", "f("}},
        {u"f(\ng(\n)\n", true, {"f(", "g(\n)"}},
        {u"f(\ng(\n)\n)\n", true, {"f(\ng(\n)\n)"}},
        {u"f(\ng(\n{\n)\n)\n", true, {"f(", "g(", "{", ")", ")"}},
        {u"<a\n<b\n<c> x\n", true, {"<a\n<b\n<c> x"}},
        {u"<a '\n<b\n' x\n<c\n", true, {"<a '", "<b", "' x", "<c"}},
        {u"x = {\nx = {\n}\n", true, {"x =", "{", "x = {\n}"}},
        {u"x = 'a\\'\nf(\n'\n)\n", true, {"x = 'a\\'", "f(", "'", ")"}},
        {u"f(\n\"a\\\"\nf(\n)\n", true, {"f(", "\"a\\\"", "f(\n)"}},
        // Longer lines: the line feed, and the "/" that tells a comment is there, at any place.
        {u"abcdefgh\nabcdefghijklmnop\nabcdefghijklmnopq\n", true, {"abcdefgh", "abcdefghijklmnop", "abcdefghijklmnopq"}},
        {u"一二三四五六七八九十 = 1  // 说明 {\ny", true, {"一二三四五六七八九十 = 1  // 说明 {", "y"}},
        {u"一二三四五六七八九十一二三四五六 = 2 // {\ny", true, {"一二三四五六七八九十一二三四五六 = 2 // {", "y"}},
        {u"一二三四五六七八九十一二三 = 整数 {\n}", true, {"一二三四五六七八九十一二三 = 整数", "{", "}"}},
        {u"一二三四五六七八 / 九十一二三四 {\n}", true, {"一二三四五六七八 / 九十一二三四", "{", "}"}},
    };
    for (const Case& c : cases) {
        std::int64_t lines = 0;
        EXPECT_EQ(LogicalLines(c.text, c.statementContext, &lines), c.lines) << U8(c.text.c_str());
        std::int64_t linesWithMemo = 0;
        EXPECT_EQ(LogicalLines(c.text, c.statementContext, &linesWithMemo, true), c.lines)
            << U8(c.text.c_str());
        EXPECT_EQ(linesWithMemo, lines);
        std::int64_t feeds = 1;
        for (char16_t ch : c.text) feeds += ch == u'\n';
        EXPECT_EQ(lines, feeds) << U8(c.text.c_str());
    }
}

// Whether a line feed lies inside each logical line, the one that ends it aside.
TEST(TextFormScanTest, LogicalLinesTellALineFeedInside) {
    struct Case {
        std::u16string text;
        std::vector<bool> oneLine;
    };
    const Case cases[] = {
        {u"x = 1\ny", {true, true}},
        {u"f(\n  a, b)\nz", {false, true}},
        {u"f(a, b)", {true}},
        {u"如果 (a) {\n}\n", {true, true, true}},
        {u"<a\n> x\ny", {false, true}},
        {u"x = {\n1}", {false}},
        {u"x = {\n1} {\n}", {false, true, true}},
    };
    for (const Case& c : cases) {
        const WCHAR* cursor = c.text.c_str();
        const WCHAR* end = cursor + c.text.size();
        std::int64_t counter = 1;
        std::vector<bool> oneLine;
        while (cursor < end) {
            TEXT_RANGE range;
            oneLine.push_back(ReadLogicalLine(cursor, end, range, true, counter));
        }
        EXPECT_EQ(oneLine, c.oneLine) << U8(c.text.c_str());
    }
}

// The memo only saves work: random texts of the characters that open and close runs split into the
// same logical lines with it as without it.
TEST(TextFormScanTest, MemoLeavesTheLinesAsTheyAre) {
    const char16_t* pieces[] = {u"(",  u")", u"{",  u"}",  u"[",  u"]", u"<", u">", u"'", u"\"",    u"\\",
                                u"//", u"=", u"\n", u"\n", u"\n", u"a", u" ", u"#", u"@", u"var v "};
    std::uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        for (int n = 1 + next() % 60; n > 0; --n) text += pieces[next() % std::size(pieces)];
        for (bool statementContext : {false, true}) {
            std::int64_t lines = 0, linesWithMemo = 0;
            EXPECT_EQ(LogicalLines(text, statementContext, &linesWithMemo, true),
                      LogicalLines(text, statementContext, &lines))
                << U8(text.c_str());
            EXPECT_EQ(linesWithMemo, lines);
        }
    }
}

// Lines that open what never closes are each read without scanning the rest of the text again, so
// that a hostile text of many such lines is read in moments.
TEST(TextFormScanTest, UnclosedRunsOnEveryLine) {
    for (const char16_t* line : {u"<a\n", u"f(\n", u"x = {\n", u"var v <x = {\n", u"x = '\\'\n"}) {
        std::u16string text;
        for (int i = 0; i < 200000; ++i) text += line;
        std::int64_t lines = 0;
        const std::vector<std::string> read = LogicalLines(text, true, &lines, true);
        EXPECT_EQ(lines, 200001) << U8(line);
        EXPECT_GE(read.size(), 200000u) << U8(line);
    }
}

TEST(TextFormScanTest, AttributeListStart) {
    struct Case {
        std::u16string line;
        bool statementContext;
        int offset;  // -1: none
    };
    const Case cases[] = {
        {u"<a> x", true, 0},
        {u"#  <b>", false, 3},
        {u"#  <b>", true, -1},
        {u"# x <b>", false, -1},
        {u"var v <a>", false, 6},
        {u"变量 \"a b\" <a>", false, 9},
        {u"var v as 整数[3] <a>", false, 15},
        {u"var v 为 包.类 <a>", false, 12},
        {u"var v 为 <a>", false, -1},
        {u"var v x <a>", false, -1},
        {u"x <a>", false, -1},
        {u"var.x <a>", false, -1},
        // A keyword's first unit that starts another word.
        {u"类型 <a>", false, -1},
        {u"m <a>", true, -1},
        {u"\t<a>", false, -1},
    };
    for (const Case& c : cases) {
        const WCHAR* begin = c.line.c_str();
        const WCHAR* found = FindAttributeListStart(begin, begin + c.line.size(), c.statementContext);
        EXPECT_EQ(found ? found - begin : -1, c.offset) << U8(begin);
    }
}

// The declaration keyword scan the line reader keeps for a logical line, when it made one, is what a
// scan of the whole logical line gives: its kind, its end and its parameter marker.
TEST(TextFormScanTest, KeptKeywordScanAgreesWithAScanOfTheLine) {
    struct Case {
        std::u16string text;
        bool statementContext;
        bool made;  // whether the line reader scans the line's start
    };
    const Case cases[] = {
        {u"var v <a>\nx", false, true},
        {u"变量 v 为 整数 = 1\n", true, true},
        {u"参数 n 为 整数\n", false, true},
        {u"方法 f <公开> {\n}", false, true},
        {u"和 = 和 + 1\n", true, true},
        {u"x.\ny", true, true},            // a dotted name cut by the line break
        {u"f(\n  a, b)\nz", true, true},  // the logical line runs on
        {u"var\n", false, true},
        {u"<a> x\n", true, false},
        {u"# x\n", false, false},
        {u"@raw {\n", true, false},
        {u"   \nx", true, false},  // an empty line
    };
    for (const Case& c : cases) {
        const WCHAR* cursor = c.text.c_str();
        const WCHAR* end = cursor + c.text.size();
        std::int64_t counter = 1;
        TEXT_RANGE line;
        KEYWORD_SCAN kept;
        kept.made = !c.made;  // the reader must set it either way
        ReadLogicalLine(cursor, end, line, c.statementContext, counter, nullptr, &kept);
        ASSERT_EQ(kept.made, c.made) << U8(c.text.c_str());
        if (!kept.made) continue;
        const WCHAR* scanEnd = nullptr;
        int marker = 0;
        EXPECT_EQ(kept.kind, ScanDeclarationKeyword(line.begin, line.end, &scanEnd, &marker)) << U8(c.text.c_str());
        EXPECT_EQ(kept.end, scanEnd) << U8(c.text.c_str());
        EXPECT_EQ(kept.parameterMarker, marker) << U8(c.text.c_str());
    }
}

TEST(TextFormScanTest, RunsWithQuotesBracketsAndComments) {
    struct Case {
        std::u16string text;
        int found;  // offset of the result, -1 for null
    };
    const Case closers[] = {
        {u"(a [b] {c})x", 11}, {u"(a ]", -1},    {u"(a // )\n)", 9}, {u"(\"(\")", 5},
        {u"(a", -1},           {u"(a // x", -1}, {u"('\\'')z", 6},   {u"(\"x)", -1},
    };
    for (const Case& c : closers) {
        const WCHAR* p = c.text.c_str();
        const WCHAR* after = SkipBracketedTextWithComments(p, p + c.text.size());
        EXPECT_EQ(after ? after - p : -1, c.found) << U8(p);
    }
    const Case angles[] = {
        {u"a \">\" > b", 6},
        {u"// >\n>", 5},
        {u"'>' >", 4},
        {u"\"x >", 3},
        {u"// >", -1},
        // An unclosed quote of one kind leaves the other kind's runs closed.
        {u"\"a '>' >", 7},
        {u"\"a \\\" \"b '>' >", 13},
        {u"'a \">\" >", 7},
    };
    for (const Case& c : angles) {
        const WCHAR* p = c.text.c_str();
        const WCHAR* at = FindCharOutsideQuotesAndComments(p, p + c.text.size(), u'>');
        EXPECT_EQ(at ? at - p : -1, c.found) << U8(p);
    }
}

TEST(TextFormScanTest, LineCommentStart) {
    struct Case {
        std::u16string text;
        int found;  // offset of the "//", -1 for null
    };
    const Case cases[] = {
        {u"a // c", 2},
        {u"a / b", -1},
        {u"a /", -1},
        {u"", -1},
        {u"\"//\" // x", 5},
        {u"'/' / '//'", -1},
        {u"'a\\'' // b", 6},
        // A quote that does not close is an ordinary unit; the other kind's runs still close.
        {u"\"a // b", 3},
        {u"\"a '//' // z", 8},
        // Past eight units, and a "//" split across two groups of eight.
        {u"一二三四五六七八九十 / 2 // c", 15},
        {u"一二三四五六七/ / \"一二三四五六七八//\"/", -1},
        {u"一二三四五六七//", 7},
    };
    for (const Case& c : cases) {
        const WCHAR* p = c.text.c_str();
        const WCHAR* at = FindLineCommentStart(p, p + c.text.size());
        EXPECT_EQ(at ? at - p : -1, c.found) << U8(p);
    }
}

TEST(TextFormScanTest, CollectTextWithoutComments) {
    struct Case {
        std::u16string text;
        std::string collected;
    };
    const Case cases[] = {
        {u"a  // c\n  b", "ab"},
        {u"a // c", "a // c"},
        {u"f(\n  a, b)", "f(a, b)"},
        {u"{1, \"x // y\",\r\n   2}", "{1, \"x // y\",2}"},
        {u"", ""},
    };
    for (const Case& c : cases) {
        CWString out;
        const WCHAR* p = c.text.c_str();
        EXPECT_EQ(U8(CollectTextWithoutComments(p, p + c.text.size(), out)), c.collected) << U8(p);
    }
}

}  // namespace
