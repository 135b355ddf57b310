// CMTextArray: owned copies with null for empty texts, look-ups, joining and splitting.
#include "base/text_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::u16string>;

// Relies on GetAt turning null items into empty text, since a string cannot be built from null.
// Null and empty look alike in the result, so tests that care look through CMPtrArray::GetAt.
Texts Items(const CMTextArray& a) {
    Texts v;
    for (std::int64_t i = 0; i < a.GetCount(); ++i) v.emplace_back(a.GetAt(i));
    return v;
}

void Fill(CMTextArray& a, const Texts& texts) {
    for (const auto& t : texts) a.Add(t.c_str());
}

}  // namespace

TEST(CMTextArray, EmptyTextsAreNullItemsReadAsTheEmptyText) {
    EXPECT_EQ(DupText(nullptr), nullptr);
    EXPECT_EQ(DupText(u""), nullptr);
    CMTextArray a;
    a.Add(u"x");
    a.Add(u"");
    a.Add(nullptr);
    // Takes at most the given number of characters, here "ab". A length of 0 or a null source
    // still adds an item, an empty one.
    a.AddCopy(u"abc", 2);
    a.AddCopy(u"abc", 0);
    a.AddCopy(nullptr, 3);
    EXPECT_EQ(a.CMPtrArray::GetAt(1), nullptr);
    EXPECT_EQ(a.CMPtrArray::GetAt(4), nullptr);
    EXPECT_EQ(a.GetAt(1), kEmptyText);
    EXPECT_EQ(Items(a), (Texts{u"x", u"", u"", u"ab", u"", u""}));
    // Searching for the empty text finds null items: the first is at 1, the last at 5.
    EXPECT_EQ(a.Find(u""), 1);
    EXPECT_EQ(a.FindLast(u""), 5);
    // A null search text matches nothing, not even the items stored as null.
    EXPECT_EQ(a.Find(nullptr), -1);
    EXPECT_EQ(a.FindLast(nullptr), -1);
}

TEST(CMTextArray, CopiesAreOwned) {
    char16_t source[] = u"abc";
    CMTextArray a;
    a.Add(source);
    a.InsertCopyAt(0, source);
    // Index 5 lies beyond the two items present, so the text goes to the end without leaving a
    // gap.
    a.InsertCopyAt(5, u"end");
    // Changing the source afterwards must not show in the array, which would betray a kept
    // pointer.
    source[0] = u'z';
    a.SetAt(1, u"set");
    CMTextArray b;
    b.Add(u"first");
    b.AppendCopies(a);
    // Frees the items of a, so b can only pass the check below with copies of its own.
    a.RemoveAll();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(Items(b), (Texts{u"first", u"abc", u"set", u"end"}));
}

TEST(CMTextArray, ReplaceTextReplacesEveryExactMatch) {
    CMTextArray a;
    Fill(a, {u"a", u"", u"A", u"a"});
    // Both "a" items change while "A" stays, as the match is case-sensitive.
    EXPECT_TRUE(a.ReplaceText(u"a", u""));
    EXPECT_EQ(a.CMPtrArray::GetAt(0), nullptr);  // an empty new text stores null items
    EXPECT_EQ(a.CMPtrArray::GetAt(3), nullptr);
    EXPECT_EQ(Items(a), (Texts{u"", u"", u"A", u""}));
    EXPECT_TRUE(a.ReplaceText(u"", u"e"));  // null items count as empty
    EXPECT_EQ(Items(a), (Texts{u"e", u"e", u"A", u"e"}));
    // No "a" is left by now, and the result reports that nothing was replaced.
    EXPECT_FALSE(a.ReplaceText(u"a", u"x"));
}

TEST(CMTextArray, CaseInsensitiveLookups) {
    CMTextArray a;
    Fill(a, {u"Abc", u"", u"abc"});
    // The exact search skips "Abc" and finds index 2, while the searches that ignore case stop at
    // 0.
    EXPECT_EQ(a.Find(u"abc"), 2);
    EXPECT_EQ(a.FindNoCase(u"aBC"), 0);
    // The whole text has to match; the start of an item is not enough.
    EXPECT_EQ(a.FindNoCase(u"ab"), -1);
    EXPECT_EQ(a.IndexOfNoCase(u"ABC"), 0);
    EXPECT_EQ(a.IndexOfNoCase(u""), 1);
    EXPECT_EQ(a.IndexOfNoCase(nullptr), -1);
}

TEST(CMTextArray, JoinKeepsTheSeparatorsOfEmptyItems) {
    struct Case {
        Texts items;
        std::u16string comma, bar;
    };
    const Case cases[] = {
        {{}, u"", u""},
        {{u"one"}, u"one", u"one"},
        {{u""}, u"", u""},
        {{u"a", u"", u"b"}, u"a, , b", u"a||b"},
        {{u"", u""}, u", ", u"|"},
    };
    // Join puts ", " between items and JoinWith uses "|" by default. n items give n - 1 separators
    // even if they are empty, so two empty items yield one separator, and a single empty item
    // looks the same as no items.
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CMTextArray a;
        Fill(a, c.items);
        // The target starts filled to show that its old content is replaced, not extended.
        CWString out(u"old content");
        EXPECT_EQ(std::u16string(a.Join(out)), c.comma);
        EXPECT_EQ(std::u16string(out.GetText()), c.comma);
        EXPECT_EQ(std::u16string(a.JoinWith(out)), c.bar);
    }
}

TEST(SplitText, PiecesBetweenSeparators) {
    struct Case {
        const char16_t* text;
        const char16_t* separators;
        bool trim, skipEmpty;
        Texts pieces;
    };
    // Each character of the separator text cuts by itself, so ",;" splits "a;b,c" into three. With
    // empty or null separators the whole text is one piece. A lone "," yields two empty pieces,
    // but an empty text yields none.
    const Case cases[] = {
        {u"a,b", u",", false, false, {u"a", u"b"}},
        {u"a,", u",", false, false, {u"a", u""}},
        {u"a,", u",", false, true, {u"a"}},
        {u",", u",", false, false, {u"", u""}},
        {u",", u",", false, true, {}},
        {u"a,,b", u",", false, true, {u"a", u"b"}},
        {u"a,,b", u",", false, false, {u"a", u"", u"b"}},
        {u" a , b ", u",", true, true, {u"a", u"b"}},
        {u" a , b ", u",", false, true, {u" a ", u" b "}},
        {u"a, \t,b", u",", false, true, {u"a", u"b"}},       // blank pieces dropped untrimmed
        {u"a, \t,b", u",", true, false, {u"a", u"", u"b"}},  // trimmed to empty, kept
        {u"a;b,c", u",;", false, false, {u"a", u"b", u"c"}},
        {u"a,b", u"", false, false, {u"a,b"}},
        {u" a,b ", nullptr, true, false, {u"a,b"}},
        {u"", u",", false, false, {}},
        {nullptr, u",", false, false, {}},
        {u"  ", u",", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CMTextArray a;
        // This item must be gone after each call, including those with empty or null text.
        a.Add(u"previous");
        // The result is the number of pieces kept, after trimming and skipping.
        EXPECT_EQ(SplitText(c.text, a, c.separators, c.trim, c.skipEmpty),
                  static_cast<std::int64_t>(c.pieces.size()));
        EXPECT_EQ(Items(a), c.pieces);
    }
}

TEST(SplitText, EmptyPiecesAreNullItems) {
    CMTextArray a;
    // The separators at both ends produce empty pieces, stored as null just as Add stores empty
    // texts.
    SplitText(u",x,", a, u",", false, false);
    ASSERT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a.CMPtrArray::GetAt(0), nullptr);
    EXPECT_EQ(a.CMPtrArray::GetAt(2), nullptr);
}
