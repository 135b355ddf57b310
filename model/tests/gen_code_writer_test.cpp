// Tests of the generated-code writer: line cutting and indentation, trimming of trailing blank lines,
// appending writers, and a line map that keeps one entry per line through random mixes of these.
#include "model/gen_code_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Copies the text into a string, so comparisons go by content and not by pointer.
std::u16string TextOf(const CGenCodeWriter& writer) { return writer.GetText().GetText(); }

// Derives the kind from the mark, so one number describes a whole entry: mark 9 gives kind 2. A
// mismatch between the two fields then shows up as well.
GenCodeLineEntry Entry(std::int64_t mark) { return {mark, static_cast<std::int32_t>(mark % 7), 0}; }

bool SameEntry(const GenCodeLineEntry& a, const GenCodeLineEntry& b) {
    return a.sourceMark == b.sourceMark && a.kind == b.kind && a.unused == b.unused;
}

// A mark of 0 in the list stands for a default entry, as left by a null entry pointer. The ASSERT
// checks leave only this helper when they fail, so the calling test goes on.
void ExpectEntries(const CGenCodeWriter& writer, const std::vector<std::int64_t>& marks) {
    ASSERT_EQ(writer.GetLineCount(), static_cast<std::int64_t>(marks.size()));
    // The map's size is in bytes, 16 to a line, so three lines take 48. Checking it beside the
    // line count catches a map that has drifted from the text.
    ASSERT_EQ(writer.GetLineMap().GetSize(), writer.GetLineCount() * 16);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const GenCodeLineEntry expected = marks[i] ? Entry(marks[i]) : GenCodeLineEntry{};
        EXPECT_TRUE(SameEntry(writer.GetEntry(static_cast<std::int64_t>(i)), expected)) << "line " << i;
    }
}

TEST(GenCodeWriterTest, NewWriterIsEmpty) {
    CGenCodeWriter writer;
    EXPECT_EQ(writer.GetLineCount(), 0);
    EXPECT_TRUE(writer.GetText().IsEmpty());
    EXPECT_EQ(writer.GetLineMap().GetSize(), 0);
}

TEST(GenCodeWriterTest, AppendIndentedLinesCutsAtEveryLineBreak) {
    struct Case {
        const char16_t* text;
        std::int64_t indent;
        const char16_t* expected;
        std::int64_t lines;
    };
    // A break separates lines and does not end them, so "a\r\n" gives "a" and an empty line, and
    // null or empty text still gives one line. In "a\rb\r\n\nc" the lone \r, the \r\n pair and the
    // lone \n are one break each, which makes four lines. Empty lines get no indent, and a
    // negative indent counts as 0.
    const Case cases[] = {
        {u"a\nb", 4, u"    a\r\n    b\r\n", 2},
        {u"a\r\n", 0, u"a\r\n\r\n", 2},
        {u"", 3, u"\r\n", 1},
        {nullptr, 3, u"\r\n", 1},
        {u"a\rb\r\n\nc", 1, u" a\r\n b\r\n\r\n c\r\n", 4},
        {u"  x", -2, u"  x\r\n", 1},
        {u"\n\n", 2, u"\r\n\r\n\r\n", 3},
    };
    for (const Case& c : cases) {
        CGenCodeWriter writer;
        const GenCodeLineEntry entry = Entry(5);
        writer.AppendIndentedLines(&entry, c.indent, c.text);
        EXPECT_EQ(TextOf(writer), c.expected);
        ExpectEntries(writer, std::vector<std::int64_t>(c.lines, 5));
    }
}

TEST(GenCodeWriterTest, NullEntryAddsZeroFilledEntries) {
    CGenCodeWriter writer;
    const GenCodeLineEntry entry = Entry(3);
    writer.AppendIndentedLines(&entry, 0, u"x");
    writer.AppendIndentedLines(nullptr, 0, u"y\nz");
    EXPECT_EQ(TextOf(writer), u"x\r\ny\r\nz\r\n");
    ExpectEntries(writer, {3, 0, 0});
}

TEST(GenCodeWriterTest, TrimTrailingBlankLines) {
    struct Case {
        std::vector<const char16_t*> pieces;  // one AppendIndentedLines each, entries 1, 2, ...
        const char16_t* expected;
        std::vector<std::int64_t> marks;
    };
    // Trimming takes whole lines of spaces and tabs off the end, together with their entries, but
    // leaves blanks at the end of a kept line ("x  "). In the fourth case the pieces give a, a
    // space, an empty line, b and an empty line. Only the last goes, because b shields the blank
    // lines before it, so the marks are 1, 1, 1, 2.
    const Case cases[] = {
        {{u"a", u"  ", u"\t", u""}, u"a\r\n", {1}},
        {{u"x  ", u"   "}, u"x  \r\n", {1}},
        {{u"a\nb", u"c"}, u"a\r\nb\r\nc\r\n", {1, 1, 2}},
        {{u"a\n \n", u"b\n"}, u"a\r\n \r\n\r\nb\r\n", {1, 1, 1, 2}},
        {{u"  ", u"\n"}, u"", {}},
        {{}, u"", {}},
    };
    for (const Case& c : cases) {
        CGenCodeWriter writer;
        std::int64_t mark = 0;
        for (const char16_t* piece : c.pieces) {
            const GenCodeLineEntry entry = Entry(++mark);
            writer.AppendIndentedLines(&entry, 0, piece);
        }
        writer.TrimTrailingBlankLines();
        EXPECT_EQ(TextOf(writer), c.expected);
        ExpectEntries(writer, c.marks);
    }
}

TEST(GenCodeWriterTest, AppendWriterIndentsOnlyNonEmptyLines) {
    CGenCodeWriter inner;
    const GenCodeLineEntry e2 = Entry(2), e3 = Entry(3);
    // The inner writer holds three lines: "a" and an empty one with mark 2, then " b" with mark 3.
    // An outer indent of 4 adds to the inner 1, so b ends up behind five spaces, while the empty
    // line stays empty. Entries travel with their lines.
    inner.AppendIndentedLines(&e2, 0, u"a\n");
    inner.AppendIndentedLines(&e3, 1, u"b");
    const struct {
        std::int64_t indent;
        const char16_t* expected;
    } cases[] = {
        {4, u"top\r\n    a\r\n\r\n     b\r\n"},
        {0, u"top\r\na\r\n\r\n b\r\n"},
        {-3, u"top\r\na\r\n\r\n b\r\n"},
    };
    for (const auto& c : cases) {
        CGenCodeWriter outer;
        const GenCodeLineEntry e1 = Entry(1);
        outer.AppendIndentedLines(&e1, 0, u"top");
        outer.AppendWriter(inner, c.indent);
        EXPECT_EQ(TextOf(outer), c.expected);
        ExpectEntries(outer, {1, 2, 2, 3});
    }
}

TEST(GenCodeWriterTest, AppendingAnEmptyWriterChangesNothing) {
    CGenCodeWriter writer, empty;
    writer.AppendIndentedLines(nullptr, 0, u"x");
    // A writer without lines adds none, unlike an empty text, which adds one blank line. Both the
    // indented and the unindented append are tried.
    writer.AppendWriter(empty, 4);
    writer.AppendWriter(empty, 0);
    EXPECT_EQ(TextOf(writer), u"x\r\n");
    EXPECT_EQ(writer.GetLineCount(), 1);
    EXPECT_EQ(writer.GetLineMap().GetSize(), 16);
}

// A writer stated as a list of lines, each with the mark of the entry it was written with.
struct ShadowLine {
    // Holds the line with its indent but without the line break, which Joined adds.
    std::u16string text;
    std::int64_t mark;
};

// Restates the indent rule on plain strings. The two lists must be different objects, since
// pushing onto the list being walked would invalidate the loop. Each line is copied because the
// indent is inserted into it.
void ShadowAppend(std::vector<ShadowLine>& lines, const std::vector<ShadowLine>& more, std::int64_t indent) {
    for (ShadowLine line : more) {
        if (!line.text.empty() && indent > 0) line.text.insert(0, static_cast<std::size_t>(indent), u' ');
        lines.push_back(line);
    }
}

std::u16string Joined(const std::vector<ShadowLine>& lines) {
    std::u16string text;
    for (const ShadowLine& line : lines) text += line.text + u"\r\n";
    return text;
}

// Random appends and trims go to a main writer or a child writer; now and then the child is appended
// to the main writer and starts anew.
// A writer of count lines "<prefix><n>" with entries first, first + 1, ...
CGenCodeWriter NumberedLines(const char16_t* prefix, std::int64_t first, std::int64_t count) {
    CGenCodeWriter writer;
    for (std::int64_t i = 0; i < count; ++i) {
        const GenCodeLineEntry entry = Entry(first + i);
        writer.AppendIndentedLines(&entry, 0,
                                   (std::u16string(prefix) + std::u16string(1, u'a' + i % 26)).c_str());
    }
    return writer;
}

TEST(GenCodeWriterTest, PrependingAWriterGivesWhatAppendingTheOtherWayGives) {
    const struct {
        std::int64_t headLines;
        std::int64_t bodyLines;
    } cases[] = {{0, 0}, {3, 0}, {0, 4}, {2, 5}, {40, 3000}};  // the last grows past the first step
    for (const auto& c : cases) {
        const CGenCodeWriter head = NumberedLines(u"head ", 1, c.headLines);
        // Body marks start at 100000, far above the largest head mark of 40, so a line placed on
        // the wrong side shows in the map.
        CGenCodeWriter body = NumberedLines(u"body line ", 100000, c.bodyLines);
        CGenCodeWriter appended = NumberedLines(u"head ", 1, c.headLines);
        // Has to run before the prepend, which changes body. The expected text needs the body as
        // it was.
        appended.AppendWriter(body, 0);
        body.PrependWriter(head);
        EXPECT_EQ(TextOf(body), TextOf(appended)) << c.headLines << " + " << c.bodyLines;
        std::vector<std::int64_t> marks;
        for (std::int64_t i = 0; i < c.headLines; ++i) marks.push_back(1 + i);
        for (std::int64_t i = 0; i < c.bodyLines; ++i) marks.push_back(100000 + i);
        ExpectEntries(body, marks);
        EXPECT_EQ(TextOf(head),
                  TextOf(NumberedLines(u"head ", 1, c.headLines)));  // the head is left as it was
    }
}

TEST(GenCodeWriterTest, ClearEmptiesAWriterThatCanBeWrittenAgain) {
    CGenCodeWriter writer = NumberedLines(u"line ", 1, 2000);
    writer.Clear();
    EXPECT_EQ(writer.GetLineCount(), 0);
    EXPECT_TRUE(writer.GetText().IsEmpty());
    EXPECT_EQ(writer.GetText().GetSize(), 0);  // the memory is given back
    EXPECT_EQ(writer.GetLineMap().GetSize(), 0);
    // Writing after the clear shows that text and line map start again together, with no old entry
    // in front of the new one.
    const GenCodeLineEntry entry = Entry(9);
    writer.AppendIndentedLines(&entry, 2, u"again");
    EXPECT_EQ(TextOf(writer), u"  again\r\n");
    ExpectEntries(writer, {9});
}

// Runs the same random edits on real writers and on shadow lists, and compares them after each
// step. The generator's sequence is fixed by its seed and used without a library distribution, so
// the seed and step printed on failure lead back to the same edits.
TEST(GenCodeWriterTest, LineMapKeepsOneEntryPerLineThroughRandomEdits) {
    // Single \r and \n are pieces of their own, so pairs also arise where two pieces meet, and
    // blank lines of several forms come up often enough for trimming to matter.
    const char16_t* pieces[] = {u"", u" ", u"a", u"b c", u"\r", u"\n", u"\r\n", u"\t"};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        CGenCodeWriter main;
        CGenCodeWriter child;
        std::vector<ShadowLine> mainLines, childLines;
        std::int64_t nextMark = 1;
        for (int step = 0; step < 200; ++step) {
            const bool toChild = rng() % 2;
            CGenCodeWriter& writer = toChild ? child : main;
            std::vector<ShadowLine>& lines = toChild ? childLines : mainLines;
            // Of ten values, six append text, two trim and two move the child into the main
            // writer.
            const unsigned op = rng() % 10;
            // The cast comes before the subtraction so that 0 gives -1. In unsigned arithmetic it
            // would wrap to a huge number. Indents run from -1 to 2.
            const std::int64_t indent = static_cast<std::int64_t>(rng() % 4) - 1;
            if (op < 6) {
                std::u16string text;
                for (unsigned n = rng() % 5; n > 0; --n) text += pieces[rng() % 8];
                const GenCodeLineEntry entry = Entry(nextMark);
                writer.AppendIndentedLines(&entry, indent, text.c_str());
                // Starts with one line because even an empty text adds one. The mark is the one
                // just given to the real entry, and it advances only here.
                std::vector<ShadowLine> added(1, ShadowLine{u"", nextMark++});
                for (std::size_t i = 0; i < text.size(); ++i) {
                    if (text[i] != u'\r' && text[i] != u'\n') {
                        added.back().text += text[i];
                        continue;
                    }
                    // Steps over the \n of a pair so that it counts as one break: "\r\r\n" is two
                    // breaks and gives three lines.
                    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
                    added.push_back({u"", added.back().mark});
                }
                ShadowAppend(lines, added, indent);
            } else if (op < 8) {
                writer.TrimTrailingBlankLines();
                // An empty line also yields npos, so it counts as blank. The list is tested first
                // because back() needs an element.
                while (!lines.empty() && lines.back().text.find_first_not_of(u" \t") == std::u16string::npos)
                    lines.pop_back();
            } else {
                // Moves the child whichever writer was picked for this step. Both child and
                // childLines are emptied afterwards, so the pair still agrees in the checks below.
                main.AppendWriter(child, indent);
                ShadowAppend(mainLines, childLines, indent);
                child = CGenCodeWriter();
                childLines.clear();
            }
            ASSERT_EQ(TextOf(writer), Joined(lines)) << "seed " << seed << " step " << step;
            ASSERT_EQ(TextOf(main), Joined(mainLines)) << "seed " << seed << " step " << step;
            std::vector<std::int64_t> marks;
            for (const ShadowLine& line : mainLines) marks.push_back(line.mark);
            // Only the main map is checked here. The child's entries are covered once they have
            // been appended to it.
            ExpectEntries(main, marks);
        }
    }
}

}  // namespace

TEST(GenCodeWriterTest, AppendToLastLineJoinsAndContinues) {
    const struct {
        const char16_t* first;
        const char16_t* appended;
        const char16_t* expected;
        std::vector<std::int64_t> marks;
    } cases[] = {
        {u"if a > 0", u"{", u"if a > 0 {\r\n", {1}},
        {u"}", u" else {", u"} else {\r\n", {1}},
        {u"x", u"\ty", u"x\ty\r\n", {1}},
        {u"a", u"b\r\nc\nd", u"a b\r\nc\r\nd\r\n", {1, 2, 2}},
    };
    for (const auto& c : cases) {
        CGenCodeWriter writer;
        const GenCodeLineEntry first = Entry(1);
        const GenCodeLineEntry second = Entry(2);
        writer.AppendIndentedLines(&first, 0, c.first);
        // The joined line keeps the entry it was first written with, and only further lines take
        // the new one: "a" plus "b\r\nc\nd" gives marks 1, 2, 2. A space is put between the two
        // parts, except where the appended text already begins with a space or tab.
        writer.AppendToLastLine(&second, c.appended);
        EXPECT_EQ(TextOf(writer), c.expected);
        ExpectEntries(writer, c.marks);
    }
    CGenCodeWriter empty;
    const GenCodeLineEntry entry = Entry(3);
    empty.AppendToLastLine(&entry, u"{");
    EXPECT_EQ(TextOf(empty), u"{\r\n") << "an empty writer takes the text as its line";
}

TEST(GenCodeWriterTest, GetLastLine) {
    CGenCodeWriter writer;
    EXPECT_EQ(std::u16string(writer.GetLastLine()), u"");
    writer.AppendIndentedLines(nullptr, 4, u"first\r\nsecond");
    // The last line comes back with its indent and without its line break.
    EXPECT_EQ(std::u16string(writer.GetLastLine()), u"    second");
    writer.AppendIndentedLines(nullptr, 0, u"");
    // A blank last line gives the same empty text as a writer with no lines, so the line count is
    // needed to tell them apart.
    EXPECT_EQ(std::u16string(writer.GetLastLine()), u"");
}
