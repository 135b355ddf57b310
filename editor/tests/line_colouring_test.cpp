// Syntax colouring of comment and statement lines: exact runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/hashed_text.h"
#include "editor/document/ne_line_colouring.h"
#include "editor/ne_colour_table.h"
#include "model/prg_doc_data.h"

namespace {

// Lines of text are coloured and the resulting runs are compared, as pieces of text with a style,
// against written-out tables. Statement() and Comment() each hand a string to one colouring
// function and pass its runs to Cut(), which turns offsets into text and checks that they cover
// the string. The later tests work on elements in a method body, where the same text can be
// coloured as a comment or as a statement depending on the lines before it. The last one checks
// the row text of statements without colours.
struct ColourRun {
    std::u16string text;
    int style;
    bool operator==(const ColourRun& other) const { return text == other.text && style == other.style; }
};

// Found by googletest when a comparison fails. Characters outside ASCII are printed as question
// marks because the stream is a narrow one.
std::ostream& operator<<(std::ostream& out, const ColourRun& run) {
    out << "(";
    for (char16_t c : run.text) out << (c < 128 ? char(c) : '?');
    return out << ", " << run.style << ")";
}

// Each run must start where the one before ended, and the last must end with the text. For 数组[1]
// the runs end at 2, 3, 4 and 5, and 5 is the text's length. An empty text with no runs passes
// too, as both sides are 0.
std::vector<ColourRun> Cut(const std::u16string& text, const NERunList& runs) {
    std::vector<ColourRun> cut;
    std::int64_t covered = 0;
    for (const NEStyledRun& run : runs) {
        // ASSERT_EQ cannot be used in a function that returns a value, so cutting goes on after a
        // mismatch. A start beyond the end of the text would make substr throw.
        EXPECT_EQ(run.start, covered) << "runs leave a gap or overlap";
        cut.push_back(ColourRun{text.substr(std::size_t(run.start), std::size_t(run.length)), run.style});
        covered = run.start + run.length;
    }
    EXPECT_EQ(covered, std::int64_t(text.size())) << "runs do not cover the text";
    return cut;
}

// A word's hash is computed from the same literal; change both together.
const NEReservedWord kReserved[] = {{u"synchronized", HashWideText(u"synchronized")}, {u"", 0}};

std::vector<ColourRun> Statement(const std::u16string& text) {
    NERunList runs;
    ColourStatementText(text.c_str(), std::int64_t(text.size()), kReserved, runs);
    return Cut(text, runs);
}

std::vector<ColourRun> Comment(const std::u16string& text) {
    NERunList runs;
    ColourCommentText(text.c_str(), text.c_str() + text.size(), text.c_str(), runs);
    return Cut(text, runs);
}

}  // namespace

// Blanks after a token belong to its run, and blanks at the start of the line join the first
// token. A plain name takes its style from what follows: "(" makes it a called method, "[" an
// array. Known words such as 如果 and 整数 keep their own style before "(", but the reserved word
// synchronized gives way to the array style before "[". Neighbouring runs of equal style stay
// separate, so the tables list them one by one.
TEST(EditorColouring, StatementTokens) {
    const struct {
        std::u16string text;
        std::vector<ColourRun> runs;
    } cases[] = {
        {u"如果 (甲 > 0)",
         {{u"如果 ", DRC_T_NORMAL_KEYWORD_NAME}, {u"(", DRC_T_BRACKET}, {u"甲 ", DRC_T_NORMAL},
          {u"> ", DRC_T_OTHER_OPERATOR}, {u"0", DRC_T_NUMBER_IMM}, {u")", DRC_T_BRACKET}}},
        {u"  调用 (1)",
         {{u"  调用 ", DRC_T_CALLED_METHOD_NAME}, {u"(", DRC_T_BRACKET}, {u"1", DRC_T_NUMBER_IMM},
          {u")", DRC_T_BRACKET}}},
        {u"数组[1]",
         {{u"数组", DRC_T_ACCESS_ARRAY_NAME}, {u"[", DRC_T_SQUARE_BRACKET}, {u"1", DRC_T_NUMBER_IMM},
          {u"]", DRC_T_SQUARE_BRACKET}}},
        {u"整数 (a)", {{u"整数 ", DRC_T_DATA_TYPE_NAME}, {u"(", DRC_T_BRACKET}, {u"a", DRC_T_NORMAL},
                       {u")", DRC_T_BRACKET}}},
        {u"a = \"x\\\"y\", b",
         {{u"a ", DRC_T_NORMAL}, {u"= ", DRC_T_OTHER_OPERATOR}, {u"\"x\\\"y\"", DRC_T_STRING_IMM},
          {u", ", DRC_T_COMMA}, {u"b", DRC_T_NORMAL}}},
        {u"'ab 1", {{u"'", DRC_T_NORMAL}, {u"ab ", DRC_T_NORMAL}, {u"1", DRC_T_NUMBER_IMM}}},
        {u"'a'", {{u"'a'", DRC_T_NUMBER_IMM}}},
        {u"0x1F.5abc", {{u"0x1F.5abc", DRC_T_NUMBER_IMM}}},
        {u"12@", {{u"12", DRC_T_NUMBER_IMM}, {u"@", DRC_T_NORMAL}}},  // "@" needs a blank after it
        {u"x // 见 mark://b1",
         {{u"x ", DRC_T_NORMAL}, {u"// ", DRC_T_REMARK}, {u"见 ", DRC_T_REMARK},
          {u"mark://b1", DRC_T_BOOKMARK_LINK_REMARK}}},
        {u"真 || 空对象",
         {{u"真 ", DRC_T_BOOL_IMM}, {u"|| ", DRC_T_OTHER_OPERATOR}, {u"空对象", DRC_T_NORMAL_KEYWORD_NAME}}},
        {u"synchronized x", {{u"synchronized ", DRC_T_GOAL_LANG_KEYWORD_NAME}, {u"x", DRC_T_NORMAL}}},
        {u"synchronized[0]",
         {{u"synchronized", DRC_T_ACCESS_ARRAY_NAME}, {u"[", DRC_T_SQUARE_BRACKET}, {u"0", DRC_T_NUMBER_IMM},
          {u"]", DRC_T_SQUARE_BRACKET}}},
        {u"@def_macro m(a)",
         {{u"@", DRC_T_OTHER_OPERATOR}, {u"def_macro ", DRC_T_OTHER_KEYWORD_NAME},
          {u"m", DRC_T_CALLED_METHOD_NAME}, {u"(", DRC_T_BRACKET}, {u"a", DRC_T_NORMAL}, {u")", DRC_T_BRACKET}}},
        {u"@def_macros", {{u"@", DRC_T_NORMAL}, {u"def_macros", DRC_T_NORMAL}}},
        {u"@ int x;",
         {{u"@ ", DRC_T_OTHER_OPERATOR}, {u"int ", DRC_T_NORMAL}, {u"x", DRC_T_NORMAL}, {u";", DRC_T_NORMAL}}},
        {u"ａｂｃ(1)",  // full-width letters continue a name as their ASCII forms do
         {{u"ａｂｃ", DRC_T_CALLED_METHOD_NAME}, {u"(", DRC_T_BRACKET}, {u"1", DRC_T_NUMBER_IMM},
          {u")", DRC_T_BRACKET}}},
        {u"a\x3000" u"b", {{u"a", DRC_T_NORMAL}, {u"\x3000", DRC_T_NORMAL}, {u"b", DRC_T_NORMAL}}},
        {u"x.y", {{u"x", DRC_T_NORMAL}, {u".", DRC_T_DOT}, {u"y", DRC_T_NORMAL}}},
        {u"{}", {{u"{", DRC_T_CURLY_BRACKET}, {u"}", DRC_T_CURLY_BRACKET}}},
        {u"   ", {{u"   ", DRC_T_NORMAL}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Statement(c.text), c.runs);
}

TEST(EditorColouring, CommentLinks) {
    const struct {
        std::u16string text;
        std::vector<ColourRun> runs;
    } cases[] = {
        {u"// 见 mark://b1",
         {{u"// ", DRC_T_REMARK}, {u"见 ", DRC_T_REMARK}, {u"mark://b1", DRC_T_BOOKMARK_LINK_REMARK}}},
        {u"see http2://a.b/c?d=1 end",
         {{u"see ", DRC_T_REMARK}, {u"http2://a.b/c?d=1 ", DRC_T_HYPER_LINK_REMARK}, {u"end", DRC_T_REMARK}}},
        {u"mark:// x", {{u"mark:// ", DRC_T_REMARK}, {u"x", DRC_T_REMARK}}},
        {u"  如果 (a)", {{u"  如果 ", DRC_T_REMARK}, {u"(a)", DRC_T_REMARK}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Comment(c.text), c.runs);
}

TEST(EditorColouring, LineCellsByElement) {
    CPrgDocData doc{kPrgDocKindText};
    CPrgElement* method = doc.GetTopGroup().InsertNewElement(kPrgKindMethod, doc.GetTopGroup().GetCount());
    CPrgElementGroup& body = *method->GetChildGroup(1);
    // Appends at the end of the body, so the order of the calls below is the order of the lines.
    // That order matters, since @begin and @end change how the lines between them are coloured.
    auto line = [&](const WCHAR* text) {
        CPrgElement* e = body.InsertNewElement(kPrgKindTextLine, body.GetCount());
        e->SetLineText(text);
        return e;
    };
    // This line stands before @begin and is therefore coloured as a comment, while the one between
    // the markers is coloured as a statement. The line after @end is a statement again only by
    // virtue of its own leading "@ ".
    CPrgElement* outside = line(u"如果 (a)");
    CPrgElement* begin = line(u"  @begin // x");
    CPrgElement* inside = line(u"int a; // c");
    CPrgElement* end = line(u"@end");
    CPrgElement* lone = line(u"@ b(1)");
    CPrgElement* empty = line(u"");
    const struct {
        CPrgElement* element;
        // When false, the whole line becomes one normal run; the first line appears in the table
        // both ways to show the difference.
        bool coloured;
        std::vector<ColourRun> runs;
    } cases[] = {
        {outside, true, {{u"如果 ", DRC_T_REMARK}, {u"(a)", DRC_T_REMARK}}},
        {begin, true, {{u"  @", DRC_T_OTHER_OPERATOR}, {u"begin ", DRC_T_OTHER_KEYWORD_NAME}, {u"// ", DRC_T_REMARK}, {u"x", DRC_T_REMARK}}},
        {inside, true, {{u"int ", DRC_T_NORMAL}, {u"a", DRC_T_NORMAL}, {u"; ", DRC_T_NORMAL}, {u"// ", DRC_T_REMARK}, {u"c", DRC_T_REMARK}}},
        {end, true, {{u"@", DRC_T_OTHER_OPERATOR}, {u"end", DRC_T_OTHER_KEYWORD_NAME}}},
        {lone, true, {{u"@ ", DRC_T_OTHER_OPERATOR}, {u"b", DRC_T_CALLED_METHOD_NAME}, {u"(", DRC_T_BRACKET}, {u"1", DRC_T_NUMBER_IMM}, {u")", DRC_T_BRACKET}}},
        {outside, false, {{u"如果 (a)", DRC_T_NORMAL}}},
        {empty, true, {}},
    };
    for (const auto& c : cases) {
        NERowCell cell;
        BuildLineCell(*c.element, cell, c.coloured, nullptr);
        EXPECT_EQ(cell.textSource, -1);
        EXPECT_EQ(cell.columnKind, 8);
        EXPECT_EQ(Cut(cell.text.GetText(), cell.runs), c.runs) << c.element->GetId();
    }

    CPrgElement* statement = body.InsertNewElement(kPrgKindStatement, body.GetCount());
    // The checks below need a parsed statement, so a failure stops the test here; 0 means the text
    // was accepted.
    ASSERT_EQ(statement->SetStatementFromText(u"返回 (1)"), 0);
    // On a statement the line text is its trailing comment, which the cell joins on with two
    // blanks and "// ".
    statement->SetLineText(u"完");
    NERowCell cell;
    BuildLineCell(*statement, cell, true, nullptr);
    EXPECT_EQ(std::u16string(cell.text.GetText()), u"返回 (1)  // 完");
    EXPECT_EQ(cell.runs.front().style, DRC_T_NORMAL_KEYWORD_NAME);
    EXPECT_EQ(cell.runs.back().style, DRC_T_REMARK);
}

TEST(EditorColouring, StatementRowTextsThroughOneReusedText) {
    CPrgDocData doc{kPrgDocKindText};
    CPrgElement* method = doc.GetTopGroup().InsertNewElement(kPrgKindMethod, doc.GetTopGroup().GetCount());
    CPrgElementGroup& body = *method->GetChildGroup(1);
    auto parsed = [&](const WCHAR* text, const WCHAR* comment) {
        CPrgElement* e = body.InsertNewElement(kPrgKindStatement, body.GetCount());
        // A failed parse is reported but the element is still returned, because a lambda with a
        // result cannot use ASSERT_EQ.
        EXPECT_EQ(e->SetStatementFromText(text), 0);
        e->SetLineText(comment);
        return e;
    };
    auto raw = [&](const WCHAR* text) {
        CPrgElement* e = body.InsertNewElement(kPrgKindStatement, body.GetCount());
        // The statement is made raw first, and its text then goes in as the value rather than
        // through the parser.
        e->ConvertToRawTextStatement();
        e->SetValueText(text);
        return e;
    };
    // Long before short, so that a text left over from the previous statement would show.
    const struct {
        CPrgElement* statement;
        std::u16string text;
    } cases[] = {
        {parsed(u"返回 (1)", u"完"), u"返回 (1)  // 完"},
        {parsed(u"x = 1", u""), u"x = 1"},
        {parsed(u"y = 2", u"尾随  "), u"y = 2  // 尾随"},  // the rendered line loses its outer blanks
        {raw(u"  原样 文本  "), u"  原样 文本  "},         // a raw one keeps them
        {raw(u""), u""},
        {parsed(u"z = 3", u""), u"z = 3"},
    };
    // Declared outside the loop on purpose: each call has to replace what the previous statement
    // left in it.
    CWString text;
    for (const auto& c : cases) {
        BuildStatementRowText(*c.statement, text);
        EXPECT_EQ(std::u16string(text.GetText()), c.text);
        // The comparison above stops at the terminating zero, so a stale length would escape it.
        // The first row gives 12 characters and the second 5; a length still at 12 would fail
        // here.
        EXPECT_EQ(text.GetLength(), std::int64_t(c.text.size()));
    }
}
