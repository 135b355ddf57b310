// The choose-from-list popup's rules without a window: kept entries, order, forwarded keys, the
// selection's wrap, placement and the drawing of a highlighted part.
#include "ui/choose_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/recording_surface.h"

namespace {
// The shift binds tighter than the bit-or, so the start fills the low 16 bits and the length
// begins at bit 16: Highlight(1, 2) is 0x20001. A start above 0xFFFF would run into the length.
constexpr std::uint64_t Highlight(std::uint32_t start, std::uint32_t length) { return start | length << 16; }

std::vector<std::u16string> Texts(const CChooseItemSortArray& array) {
    std::vector<std::u16string> texts;
    for (const CChooseItem& item : array.GetItems()) texts.emplace_back(item.text);
    return texts;
}
}  // namespace

TEST(ChooseItems, TwoHundredEntriesAreCutTo127) {
    std::vector<std::u16string> names;
    // Every name gets its own character, so the removal of duplicates can't shorten the list and
    // only the cap decides the count.
    for (int i = 0; i < 200; ++i) names.push_back(u"n" + std::u16string(1, char16_t(0x4E00 + i)));
    std::vector<CChooseItem> items;
    // The items hold bare pointers into names, so names must be complete before this loop: growing
    // the vector afterwards could move the strings and leave the pointers dangling.
    for (int i = 0; i < 200; ++i) items.push_back({names[i].c_str(), 0, 0, 0, std::uint64_t(i)});
    CChooseItemSortArray array;
    array.Fill(items.data(), 200, 0);
    EXPECT_TRUE(array.IsCapped());
    ASSERT_EQ(array.GetItems().size(), 127u);
    // The last kept entry is the 127th given, so the cap cuts the tail and leaves the head in its
    // order.
    EXPECT_EQ(array.GetItems()[126].userData, 126u);
    // Exactly 127 entries still count as uncapped; 128 is the first number that sets the flag.
    array.Fill(items.data(), 127, 0);
    EXPECT_FALSE(array.IsCapped());
    EXPECT_EQ(array.GetItems().size(), 127u);
    array.Fill(items.data(), 128, 0);
    EXPECT_TRUE(array.IsCapped());
    array.Fill(items.data(), 200, kListNoCap);
    EXPECT_FALSE(array.IsCapped());
    EXPECT_EQ(array.GetItems().size(), 200u);
}

TEST(ChooseItems, DuplicatesAndEmptyTexts) {
    const CChooseItem items[] = {
        {u"a", 0, 0, 0, 1}, {u"b", 0, 0, 0, 2}, {u"a", 0, 0, 0, 3}, {u"", 0, 0, 0, 4}, {nullptr, 0, 0, 0, 5},
    };
    CChooseItemSortArray array;
    array.Fill(items, 5, 0);
    ASSERT_EQ(Texts(array), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(array.GetItems()[0].userData, 1u);         // the first one stays
    EXPECT_NE(array.GetItems()[0].text, items[0].text);  // an own copy
    // Keeping duplicates brings back only the second "a". The empty and the null text are dropped
    // in both modes.
    array.Fill(items, 5, kListKeepDuplicates);
    EXPECT_EQ(Texts(array), (std::vector<std::u16string>{u"a", u"b", u"a"}));
}

TEST(ChooseItems, SortOrder) {
    const CChooseItem byHighlight[] = {{u"len0", Highlight(0, 0), 0, 0, 0},
                                       {u"len3", Highlight(0, 3), 0, 0, 3},
                                       {u"len2", Highlight(0, 2), 0, 0, 2}};
    // Given as len2, len3, len0, so the expected order can't come from the input. The entry
    // without a highlight leads, then the longer highlighted part goes before the shorter.
    const CChooseItem reversed[] = {byHighlight[2], byHighlight[1], byHighlight[0]};
    CChooseItemSortArray array;
    array.Fill(reversed, 3, kListSort);
    EXPECT_EQ(Texts(array), (std::vector<std::u16string>{u"len0", u"len3", u"len2"}));

    // The keys apply in turn: unhighlighted entries first, then the shorter text, then the smaller
    // fourth value, then the text itself. "cc" (2) therefore precedes "ab" and "bb" (both 9),
    // which only their text separates; "bbb" follows as the longest, and the highlighted "zz"
    // comes last.
    const CChooseItem mixed[] = {{u"zz", Highlight(1, 1), 0, 0, 0},
                                 {u"bbb", 0, 0, 1, 0},
                                 {u"bb", 0, 0, 9, 0},
                                 {u"ab", 0, 0, 9, 0},
                                 {u"cc", 0, 0, 2, 0}};
    array.Fill(mixed, 5, kListSort);
    EXPECT_EQ(Texts(array), (std::vector<std::u16string>{u"cc", u"ab", u"bb", u"bbb", u"zz"}));
    // Without the length key the fourth value decides earlier: "bbb" (1) now passes "cc" (2). The
    // highlight still outranks it, so "zz" stays last.
    array.Fill(mixed, 5, kListSort | kListSortIgnoreLength);
    EXPECT_EQ(Texts(array), (std::vector<std::u16string>{u"bbb", u"cc", u"ab", u"bb", u"zz"}));
    array.Fill(mixed, 5, 0);
    EXPECT_EQ(Texts(array)[0], u"zz");
}

TEST(ChooseItems, ForwardedKeys) {
    using K = ListKeyAction;
    // High bits are part of the code and can change the answer: 32 chooses but 0x2000 | 32 closes,
    // and 9 moves the focus but 0x8000 | 9 closes. They don't always do so, as 0x8000 | 'Z' is
    // left unhandled just like a plain letter.
    const struct {
        int code;
        K action;
    } cases[] = {
        {9, K::FocusList},
        {13, K::Choose},
        {32, K::Choose},
        {27, K::Cancel},
        {38, K::Up},
        {40, K::Down},
        {8, K::Unhandled},
        {16, K::Unhandled},
        {17, K::Unhandled},
        {18, K::Unhandled},
        {20, K::Unhandled},
        {'0', K::Unhandled},
        {'9', K::Unhandled},
        {'A', K::Unhandled},
        {0x8000 | 'Z', K::Unhandled},
        {144, K::Unhandled},
        {145, K::Unhandled},
        {189, K::Unhandled},
        {190, K::Unhandled},
        {229, K::Unhandled},
        {0, K::Unhandled},
        {0x2000 | 32, K::Close},
        {0x8000 | 9, K::Close},
        {0x2000 | 'A', K::Close},
        {0x4000 | 'A', K::Close},
        {37, K::Close},
        {112, K::Close},
        {186, K::Close},
        {0x8000 | '1', K::Close},
        {46, K::Close},
    };
    // A failing code is printed in hexadecimal although much of the table is decimal: 13 appears
    // as d.
    for (const auto& c : cases) EXPECT_EQ(ClassifyListKey(c.code), c.action) << std::hex << c.code;
}

TEST(ChooseItems, SelectionWraps) {
    // With no selection (-1) a step either way lands on the first entry rather than wrapping to
    // the last. An empty list gives -1, so callers must expect no selection.
    const struct {
        std::int64_t current, count;
        int step;
        std::int64_t next;
    } cases[] = {{0, 5, -1, 4}, {4, 5, 1, 0}, {2, 5, 1, 3}, {-1, 5, 1, 0}, {-1, 5, -1, 0}, {0, 0, 1, -1}};
    for (const auto& c : cases) EXPECT_EQ(StepListSelection(c.current, c.count, c.step), c.next);
}

TEST(ChooseItems, PlaceListPopup) {
    const UiRect monitor{0, 0, 1000, 800};
    // In the first row the popup starts 2 left of the anchor and 1 above its bottom (98, 119), and
    // its height is 150 + 3, ending at 272. In the second row the same height would end at 719 +
    // 153 = 872, below the monitor's 800, so it ends at 701 and starts at 548. In the last row 978
    // + 80 passes 1000, so the popup slides left to 920.
    const struct {
        UiRect anchor;
        ListPopupMetrics metrics;
        bool right;
        double scale;
        UiRect placed;
    } cases[] = {
        {{100, 100, 110, 120}, {80, 150, 10, 16}, false, 1.0, {98, 119, 178, 272}},
        {{100, 700, 110, 720}, {80, 150, 10, 16}, false, 1.0, {98, 548, 178, 701}},    // above
        {{100, 100, 400, 120}, {80, 150, 10, 16}, false, 1.0, {98, 119, 402, 272}},    // anchor width
        {{100, 100, 110, 120}, {80, 900, 10, 16}, false, 1.0, {98, 119, 178, 419}},    // at most 300
        {{100, 100, 110, 120}, {80, -1, 55, 16}, false, 2.0, {96, 119, 176, 174}},     // no items
        {{100, 100, 110, 120}, {80, 150, 10, 16}, true, 1.0, {48, 119, 128, 272}},     // right aligned
        {{980, 100, 990, 120}, {80, 150, 10, 16}, false, 1.0, {920, 119, 1000, 272}},  // right edge
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceListPopup(c.anchor, c.metrics, c.right, c.scale, monitor), c.placed)
            << c.anchor.left << "," << c.anchor.top;
    }
}

TEST(ChooseItems, HighlightedPartIsDrawnApart) {
    CRecordingSurface surface;
    LOGFONTW font;
    surface.GetDefaultGuiFont(font);
    surface.SelectFont(font);  // 6 pixels a character, 15 high
    const ChooseItemColours colours{0x111111, 0x0000FF};
    const struct {
        std::uint64_t highlight;
        COLORREF highlightColour;
        std::vector<std::u16string> parts;
    } cases[] = {
        {Highlight(1, 2), 0x0000FF, {u"a", u"bc", u"de"}},
        {Highlight(0, 5), 0x0000FF, {u"abcde"}},
        {Highlight(3, 3), 0x0000FF, {u"abcde"}},  // past the text's end
        {Highlight(1, 2), 0x111111, {u"abcde"}},  // same colour as the text
        {0, 0x0000FF, {u"abcde"}},
    };
    for (const auto& c : cases) {
        // The surface is shared by all cases and keeps its draws, so it must be emptied before
        // each one.
        surface.ClearDraws();
        const CChooseItem item{u"abcde", c.highlight, 0, 0, 0};
        DrawChooseItemText(surface, {10, 0, 200, 21}, item, {0x111111, c.highlightColour});
        std::vector<std::u16string> parts;
        for (const CRecordedDraw& d : surface.GetDraws()) parts.push_back(d.text);
        EXPECT_EQ(parts, c.parts) << c.highlight;
    }
    surface.ClearDraws();
    const CChooseItem item{u"abcde", Highlight(1, 2), 0, 0, 0};
    DrawChooseItemText(surface, {10, 0, 200, 21}, item, colours);
    const auto& draws = surface.GetDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[1].colour, 0x0000FFu);
    EXPECT_EQ(draws[2].colour, 0x111111u);
    // The parts follow each other by measured width: "a" takes 6 pixels from 10, so "bc" starts at
    // 16, and its 12 pixels put "de" at 28.
    EXPECT_EQ(draws[1].rect.left, 16);
    EXPECT_EQ(draws[2].rect.left, 28);
    EXPECT_EQ(draws[0].rect.top, 3);  // centred: (21 - 15) / 2
    // Stops at the right edge.
    surface.ClearDraws();
    // The first part ends exactly at the right edge, 10 + 6 = 16, so the next would start on the
    // edge and isn't drawn.
    DrawChooseItemText(surface, {10, 0, 16, 21}, item, colours);
    EXPECT_EQ(surface.GetDraws().size(), 1u);
}
