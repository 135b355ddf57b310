// Scanning program text: name classes and dotted names, quoted and bracketed runs, and searches that
// skip quoted runs or look for whole words.
#include "model/text_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace std::literals;

namespace {

// Names the failing row by its text: each table below runs all its rows through the same
// expectations, so the line of a failure does not tell which row it was.
std::string Show(std::u16string_view text) { return testing::PrintToString(std::u16string(text)); }

// The offset of a scanner's result in text, or -1 for null.
template <typename F>
std::ptrdiff_t Offset(std::u16string_view text, F scan) {
    // The scanner gets a half-open range, so a run that reaches the end gives the text's size: 9
    // for {a(b)[c]}.
    const WCHAR* result = scan(text.data(), text.data() + text.size());
    // Null is tested before the subtraction, which has no meaning for a null pointer. Real offsets
    // start at 0, so -1 cannot be mistaken for one: an empty run gives 0, a failed scan -1.
    return result ? result - text.data() : -1;
}

}  // namespace

TEST(TextScan, NameCharClasses) {
    struct Case {
        WCHAR c;
        // 0 for blank and tab, 1 for units of a name, 2 for the rest. The full-width forms differ
        // among themselves: the letter 0xFF21 is 1 but the digit 0xFF11 is 2, and the ideographic
        // space 0x3000 is 2, not 0.
        int nameClass;
        bool start;
    } cases[] = {
        {u'_', 1, true},   {u'a', 1, true},  {u'Z', 1, true},    {0x4E2D, 1, true},
        {0xFF21, 1, true}, {u'7', 1, false}, {0xFF11, 2, false}, {0x3000, 2, false},
        {u'\t', 0, false}, {u' ', 0, false}, {u'.', 2, false},   {u'[', 2, false},
        {u'{', 2, false},  {u'`', 2, false}, {0xFF0B, 2, false}, {0x80, 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetNameCharClass(c.c), c.nameClass) << std::hex << static_cast<int>(c.c);
        EXPECT_EQ(IsIdentifierStartChar(c.c), c.start) << std::hex << static_cast<int>(c.c);
        // Has no column of its own, as it must hold for class 1 exactly: the digit 7 may stand in
        // a name although it may not start one.
        EXPECT_EQ(IsIdentifierChar(c.c), c.nameClass == 1) << std::hex << static_cast<int>(c.c);
    }
}

TEST(TextScan, DottedNames) {
    struct Case {
        std::u16string_view text;
        // Where the name ends, which need not be the text's end: "a b" gives 1. A dot must be
        // followed by another part, so "a." gives null and not the 1 of its first part.
        std::ptrdiff_t skipName;  // -1: null
        // True in just the rows where skipName reaches the end of the text: "x１" stops at 1 of 2
        // units and fails.
        bool validName;
        bool dottedAscii;
    } cases[] = {
        {u"a.b"sv, 3, true, true},   {u"a.b+c"sv, 3, false, false}, {u"a."sv, -1, false, false},
        {u".a"sv, -1, false, false}, {u"a..b"sv, -1, false, false}, {u"包.类1"sv, 4, true, false},
        {u"x１"sv, 1, false, false}, {u"_a1.b_2"sv, 7, true, true}, {u"1a"sv, -1, false, false},
        {u""sv, -1, false, false},   {u"　a"sv, -1, false, false},  {u"a b"sv, 1, false, false},
    };
    for (const Case& c : cases) {
        // Two of the three functions get no end pointer and need a terminator, which a view does
        // not promise. SkipName's result points into this copy, so the offset is taken from the
        // copy and not from c.text.
        std::u16string text(c.text);
        const WCHAR* end = SkipName(text.c_str());
        EXPECT_EQ(end ? end - text.c_str() : -1, c.skipName) << Show(c.text);
        EXPECT_EQ(IsValidNameText(text.c_str()), c.validName) << Show(c.text);
        EXPECT_EQ(IsDottedIdentifier(text.data(), text.data() + text.size()), c.dottedAscii) << Show(c.text);
    }
}

TEST(TextScan, QuotedRuns) {
    struct Case {
        std::u16string_view text;
        std::ptrdiff_t literal;  // SkipQuotedLiteral over the whole text
        // Differs from literal only where a bare line break lies between the quotes, 5 against -1;
        // after a backslash the break is passed by both, giving 6.
        std::ptrdiff_t inLine;   // SkipQuotedRunInLine
    } cases[] = {
        {u"\"ab\"c"sv, 4, 4},     {u"'a'"sv, 3, 3},        {u"\"a'b\""sv, 5, 5},
        {u"\"a\\\"b\"x"sv, 6, 6}, {u"\"abc"sv, -1, -1},    {u"\"a\\\""sv, -1, -1},
        {u"\"a\nb\""sv, 5, -1},   {u"\"a\\\nb\""sv, 6, 6}, {u"\"\\"sv, -1, -1},
    };
    for (const Case& c : cases) {
        std::u16string text(c.text);
        EXPECT_EQ(Offset(c.text, SkipQuotedLiteral), c.literal) << Show(c.text);
        const WCHAR* end = SkipQuotedRunInLine(text.c_str());
        EXPECT_EQ(end ? end - text.c_str() : -1, c.inLine) << Show(c.text);
    }
}

TEST(TextScan, BracketedRuns) {
    struct Case {
        std::u16string_view text;
        // Just past the closer that matches the first unit. Null when the text does not start with
        // a bracket, a closer of another kind comes first, as in (a[1)], or a bracket or quote
        // stays open.
        std::ptrdiff_t end;
    } cases[] = {
        {u"(a[1)]"sv, -1}, {u"(a[1])x"sv, 6}, {u"(\")\")"sv, 5}, {u"{a(b)[c]}"sv, 9}, {u"(a"sv, -1},
        {u"(\"a)"sv, -1},  {u"[']']"sv, 5},   {u"(a}"sv, -1},    {u"x(a)"sv, -1},
        // Longer runs, whose units between the brackets are passed eight at a time: brackets and
        // quotes in the first eight units, past them, and among the last few.
        {u"(整数 i = 1; i <= n; i++) 和"sv, 23},
        {u"(a, b, c, d, e, f(g)) x"sv, 21},
        {u"(abcdefghijklmn[o]pq)"sv, 21},
        {u"(abcdefghijklmnopq\")\")"sv, 22},
        {u"(abcdefghijklmnopq\")"sv, -1},
        {u"(abcdefghijklmnopqrs]"sv, -1},
        {u"(abcdefghijklmnopqrs"sv, -1},
        {u"{abcdefgh{ijklmnop}qrstuvw}yz"sv, 27},
        {u"(中文中文中文中文中文中文)"sv, 14},
    };
    // In the row with nested braces the inner pair stands at 9 and 18, so the first closer must
    // not end the run; the outer one at 26 does, giving 27.
    for (const Case& c : cases) EXPECT_EQ(Offset(c.text, SkipBracketedText), c.end) << Show(c.text);

    // Angle brackets nest and quoted ones are passed over, but other brackets are not matched:
    // <a(> ends at 4 though its round bracket stays open.
    struct AngleCase {
        std::u16string_view text;
        std::ptrdiff_t end;
    } angles[] = {
        {u"<a<b>>c"sv, 6}, {u"<a(>"sv, 4}, {u"<\">\">"sv, 5}, {u"<a"sv, -1}, {u"<\"a>"sv, -1}, {u"(a>"sv, -1},
    };
    for (const AngleCase& c : angles)
        EXPECT_EQ(Offset(c.text, SkipAngleBracketedText), c.end) << Show(c.text);
}

TEST(TextScan, DeepBracketNesting) {
    std::u16string text(1000, u'(');
    text += u"\"))\"";
    // The two closers in the quotes must not count. If they did, the run would end two units
    // early, at 2002 instead of 2004.
    text += std::u16string(1000, u')');
    EXPECT_EQ(Offset(text, SkipBracketedText), static_cast<std::ptrdiff_t>(text.size()));
    // Only the outermost pair is now mismatched, so the kind of the first bracket must still be
    // known after 999 inner pairs have closed.
    text.back() = u']';
    EXPECT_EQ(Offset(text, SkipBracketedText), -1);
}

TEST(TextScan, TopLevelCommasAndCharsOutsideQuotes) {
    struct Case {
        std::u16string_view text;
        // The offset of the comma itself, not past it. An unclosed quote or bracket hides nothing:
        // in 'a,b;c the comma at 2 is still found.
        std::ptrdiff_t comma;
        std::ptrdiff_t semicolon;  // FindCharOutsideQuotes for ';'
    } cases[] = {
        {u"f(a,b),c"sv, 6, -1}, {u"\"a,b\",c"sv, 5, -1}, {u"'a,b;c"sv, 2, 4}, {u"(a,b;c"sv, 2, 4},
        {u"[1,2]"sv, -1, -1},   {u"\";\";"sv, -1, 3},    {u"a"sv, -1, -1},    {u""sv, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Offset(c.text, SkipToTopLevelComma), c.comma) << Show(c.text);
        // The lambda fixes the wanted unit, leaving the two-pointer form that Offset calls.
        EXPECT_EQ(
            Offset(c.text, [](const WCHAR* s, const WCHAR* e) { return FindCharOutsideQuotes(s, e, u';'); }),
            c.semicolon)
            << Show(c.text);
    }
}

TEST(TextScan, TextsOutsideQuotesAndWholeWords) {
    struct Case {
        std::u16string_view text;
        const WCHAR* pattern;
        // Skips closed quoted runs, so "ab" ab gives 5; an unclosed quote hides nothing, and a
        // pattern may itself begin with a quote.
        std::ptrdiff_t found;  // FindTextInRange
        // Looks inside quotes too, but the match must not continue in a neighbour of its own
        // class: "+" is not found in a+=b while "+=" is.
        std::ptrdiff_t word;   // FindWordInRange
    } cases[] = {
        {u"x+ab"sv, u"ab", 2, 2},      {u"abc"sv, u"ab", 0, -1}, {u"abc ab"sv, u"ab", 0, 4},
        {u"\"ab\" ab"sv, u"ab", 5, 1}, {u"\"ab"sv, u"ab", 1, 1}, {u"a\"b\""sv, u"\"b", 1, 1},
        {u"a+=b"sv, u"+=", 1, 1},      {u"a+=b"sv, u"+", 1, -1}, {u"如果 甲"sv, u"如果", 0, 0},
        {u"ab"sv, u"", -1, -1},        {u"a"sv, u"ab", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            Offset(c.text, [&](const WCHAR* s, const WCHAR* e) { return FindTextInRange(s, e, c.pattern); }),
            c.found)
            << Show(c.text);
        EXPECT_EQ(
            Offset(c.text, [&](const WCHAR* s, const WCHAR* e) { return FindWordInRange(s, e, c.pattern); }),
            c.word)
            << Show(c.text);
    }
}

TEST(TextScan, SameClassRuns) {
    struct Case {
        std::u16string_view text;
        std::ptrdiff_t end;
    } cases[] = {
        {u"ab1+c"sv, 3}, {u"+-*a"sv, 3}, {u" \t x"sv, 3}, {u"中文　x"sv, 2}, {u""sv, 0},
    };
    // An empty range gives its start, not null. The ideographic space ends the run of ideographs
    // at 2, being of another class.
    for (const Case& c : cases) EXPECT_EQ(Offset(c.text, SkipSameClassRun), c.end) << Show(c.text);
}
