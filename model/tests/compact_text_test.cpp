// Texts in blocks of their own size step: copying, emptying, taking a text its own content, trimming (which
// keeps a block of the terminator for a text of blanks, as the stored forms expect) and moving.
#include "model/compact_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(CompactTextTest, HoldsACopyInABlockOfItsSize) {
    CCompactText text;
    text.Set(u"一段很长的旧文字, 比新的长");
    std::u16string source = u"名称";
    text.Set(source.c_str());
    source[0] = u'x';  // the text is a copy
    EXPECT_EQ(std::u16string(text.GetText()), u"名称");
    EXPECT_EQ(text.GetLength(), 2);
    EXPECT_EQ(text.GetBlockBytes(), 6);  // two units and the terminator
}

TEST(CompactTextTest, NullOrEmptyFreesTheText) {
    for (const WCHAR* empty : {static_cast<const WCHAR*>(nullptr), u""}) {
        CCompactText text;
        text.Set(u"旧");
        text.Set(empty);
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_FALSE(text.IsHeld());
        EXPECT_EQ(text.GetBlockBytes(), 0);
        EXPECT_EQ(std::u16string(text.GetText()), u"");
    }
}

// A run of units sets what the terminated text of the same units sets: up to a terminator among them,
// and no block for none.
TEST(CompactTextTest, ARunOfUnitsSetsWhatItsTerminatedTextSets) {
    struct Case {
        std::u16string units;
        std::int64_t n;
        const WCHAR* text;
    };
    const Case cases[] = {
        {u"名称和更多", 2, u"名称"},   // a run inside a longer text
        {u"名称", 2, u"名称"},         // the whole text
        {u"abc", 0, u""},              // no units
        {std::u16string(u"ab\0cd", 5), 5, u"ab"},  // a terminator inside the run
        {std::u16string(u"\0x", 2), 2, u""},       // a terminator first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CCompactText byRun, byText;
        byRun.Set(u"旧");
        byText.Set(u"旧");
        byRun.Set(c.units.data(), c.n);
        byText.Set(c.text);
        EXPECT_EQ(std::u16string(byRun.GetText()), c.text);
        EXPECT_EQ(byRun.IsHeld(), byText.IsHeld());
        EXPECT_EQ(byRun.GetLength(), byText.GetLength());
        EXPECT_EQ(byRun.GetBlockBytes(), byText.GetBlockBytes());
    }
    CCompactText own;
    own.Set(u"abcdef");
    own.Set(own.GetText() + 1, 3);  // a run of its own text
    EXPECT_EQ(std::u16string(own.GetText()), u"bcd");
}

TEST(CompactTextTest, OwnTextAndMoves) {
    CCompactText text;
    text.Set(u"abcdef");
    text.Set(text.GetText() + 2);  // a part of its own text
    EXPECT_EQ(std::u16string(text.GetText()), u"cdef");

    text.Set(u"gh");
    const WCHAR* block = text.GetText();

    CCompactText moved(std::move(text));
    EXPECT_EQ(moved.GetText(), block);
    EXPECT_FALSE(text.IsHeld());
    text = std::move(moved);
    EXPECT_EQ(std::u16string(text.GetText()), u"gh");
    EXPECT_FALSE(moved.IsHeld());
}

TEST(CompactTextTest, TrimmingAsTheTextBuffersDid) {
    struct Case {
        const WCHAR* text;
        const WCHAR* left;   // after TrimLeft
        const WCHAR* right;  // after TrimRight
        const WCHAR* both;   // after Trim
    };
    const Case cases[] = {
        {u"  a b  ", u"a b  ", u"  a b", u"a b"},
        {u"ab", u"ab", u"ab", u"ab"},
        {u"\t\n x", u"x", u"\t\n x", u"x"},
        {u"   ", u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const std::u16string original = c.text;
        for (int which = 0; which < 3; ++which) {
            CCompactText text;
            text.Set(c.text);
            const bool changed = which == 0 ? text.TrimLeft() : which == 1 ? text.TrimRight() : text.Trim();
            const WCHAR* expected = which == 0 ? c.left : which == 1 ? c.right : c.both;
            EXPECT_EQ(std::u16string(text.GetText()), expected);
            EXPECT_EQ(changed, original != expected);
            // A text of blanks trims to a held terminator; nothing else is held empty.
            EXPECT_TRUE(text.IsHeld());
        }
    }
    CCompactText none;
    EXPECT_FALSE(none.Trim());
    EXPECT_FALSE(none.IsHeld());
    CCompactText blanks;
    blanks.Set(u" ");
    ASSERT_TRUE(blanks.Trim());
    EXPECT_TRUE(blanks.IsEmpty());
    EXPECT_EQ(blanks.GetBlockBytes(), 2);
    EXPECT_FALSE(blanks.Trim());  // an empty text is not trimmed again
}
