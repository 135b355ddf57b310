// Small text operations of the program tools: indented line appends, trailing line breaks, cut copies,
// pooled-text trimming and case-insensitive merging of text lists.
#include "model/wstring_ops.h"

#include <gtest/gtest.h>

#include <string>

#include "port/heapkit/heapkit.h"

namespace {

// Reads up to the first zero unit, so a stored length that disagrees with the text does not show
// here.
std::u16string Str(const CWString& text) { return text.GetText(); }

}  // namespace

TEST(WStringOps, AppendLinesIndented) {
    struct Case {
        const WCHAR* start;
        const WCHAR* text;
        // Positive puts that many blanks before each line that is not empty; negative takes away
        // up to that many leading blanks or tabs, a tab counting as one. Both turn every break
        // into \r\n, while 0 leaves the breaks as they are.
        std::int64_t indent;
        std::u16string expected;
    } cases[] = {
        {u"", u"a\n\nb", 2, u"  a\r\n\r\n  b"},
        {u"x", u"a\r\nb\rc", 1, u"x a\r\n b\r\n c"},
        {u"", u"a\n", 3, u"   a\r\n"},
        {u"", u"    a\n\tb\n c", -2, u"  a\r\nb\r\nc"},
        {u"", u" \t a", -5, u"a"},
        {u"", u"a\nb", 0, u"a\nb"},
        {u"k", u"", 4, u"k"},
    };
    for (const Case& c : cases) {
        CWString out(c.start);
        AppendLinesIndented(out, c.text, c.indent);
        EXPECT_EQ(Str(out), c.expected) << testing::PrintToString(std::u16string(c.text));
        // Checked apart from the text, since Str stops at the terminator and would hide a wrong
        // length.
        EXPECT_EQ(out.GetLength(), static_cast<std::int64_t>(c.expected.size()));
    }
}

TEST(WStringOps, TrimTrailingLineBreaks) {
    struct Case {
        const WCHAR* text;
        // Blank lines at the end go, but one break stays, as do blanks standing before it: "ab
        // \r\n" is unchanged.
        std::u16string expected;
    } cases[] = {
        {u"ab\r\n  \r\n", u"ab\r\n"},
        {u"ab\r  ", u"ab\r"},
        {u"ab\r\n", u"ab\r\n"},
        {u"ab \r\n", u"ab \r\n"},
        {u"ab\n\r", u"ab\n\r"},
        {u"\r\n", u"\r\n"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        CWString text(c.text);
        TrimTrailingLineBreaks(text);
        EXPECT_EQ(Str(text), c.expected) << testing::PrintToString(std::u16string(c.text));
    }
}

TEST(WStringOps, SmallTexts) {
    CWString raw(u"ab");
    raw.SetSize(raw.GetSize() - 2);  // the terminator removed, as callers do before raw appends
    AppendBlanks(raw, 3);
    AppendBlanks(raw, -1);
    // Puts the terminator back, which Str needs to find the end. The three blanks expected also
    // show that the count of -1 added nothing.
    raw.AppendChar(0);
    EXPECT_EQ(Str(raw), u"ab   ");

    EXPECT_EQ(Str(TextFromChar(u'中')), u"中");
    // One more than the breaks, \r\n being a single break, so the empty line after the last one
    // counts.
    EXPECT_EQ(CountTextLines(u"a\nb\r\n"), 3);
    EXPECT_EQ(CountTextLines(nullptr), 1);
    EXPECT_EQ(Str(MakeDottedPrefix(u"editor")), u"editor.");

    // One unit over the limit, so that exactly the last is cut.
    std::u16string long129(129, u'x');
    EXPECT_EQ(Str(LeftCopy128(CWString(long129.c_str()))), long129.substr(0, 128));
    EXPECT_EQ(Str(LeftCopy128(CWString(u"short"))), u"short");
    EXPECT_TRUE(LeftCopy128(CWString()).IsEmpty());
}

TEST(WStringOps, TrimPooledText) {
    const WCHAR* slot = gAddIntoConstTextPool(u"  整数 ");
    const WCHAR* other = gAddIntoConstTextPool(u"整数");
    EXPECT_TRUE(TrimPooledText(&slot));
    EXPECT_EQ(slot, other);  // the pool's shared copy
    EXPECT_FALSE(TrimPooledText(&slot));
    EXPECT_EQ(slot, other);
    // The same address is given back twice, once for each variable: trimming left slot with a use
    // of the shared text of its own.
    EXPECT_TRUE(gRemoveFromConstTextPool(slot));
    EXPECT_TRUE(gRemoveFromConstTextPool(other));
    const WCHAR* none = nullptr;
    EXPECT_FALSE(TrimPooledText(&none));
}

TEST(WStringOps, AddMissingNoCase) {
    CMTextArray array;
    array.Add(u"Abc");
    array.Add(u"x");
    CMTextArray other;
    other.Add(u"ABC");
    other.Add(u"y");
    other.Add(nullptr);
    // Equal without case to the "y" added just before, so items taken from other must be compared
    // as well as those array began with.
    other.Add(u"Y");
    other.Add(u"z");
    AddMissingNoCase(array, other);
    // Stops the test on a wrong count, as the reads below would otherwise go past the end.
    ASSERT_EQ(array.GetCount(), 5);
    EXPECT_EQ(std::u16string(array.GetAt(2)), u"y");
    EXPECT_EQ(array.CMPtrArray::GetAt(3), nullptr);  // the empty text, held as a null item
    EXPECT_EQ(std::u16string(array.GetAt(4)), u"z");
}
