// Styled text runs, measuring by kept advances, masked glyphs and the sorted mark array.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/ne_colour_table.h"
#include "editor/view/char_advance_cache.h"
#include "editor/view/element_mark_info.h"
#include "editor/view/enclosing_brackets.h"
#include "editor/view/mask_glyph.h"
#include "editor/view/styled_text.h"
#include "ui/recording_surface.h"

namespace {

// Exercises styled line text on a recording surface: a text gets a base style, ranges and matches
// are restyled over it, and Draw turns neighbouring characters of one style into single recorded
// calls whose text, colour and rectangle are read back. The surface, advance cache, colours and
// two fonts are built anew for each test. Measuring goes by the font selected in the cache, so a
// font is selected before widths are taken. Mask glyph placement, the array sorted by mark id and
// bracket matching, which marks its pair in the same styles, are checked here too.
class EditorStyledText : public testing::Test {
protected:
    EditorStyledText() {
        // Every index gets its own value, so a recorded colour tells which entry was used: index 3
        // gives 0x10003.
        for (int i = 0; i < kNEColourCount; ++i) colours[i] = COLORREF(0x10000 + i);
        italic.lfItalic = 1;
    }
    StyledTextDevice Device() { return StyledTextDevice{surface, measure, colours, font, italic, 16}; }
    // Returns copies in drawing order, leaving out background fills, so indexes count text runs
    // only.
    std::vector<CRecordedDraw> Texts() const {
        std::vector<CRecordedDraw> texts;
        for (const auto& d : surface.GetDraws())
            if (d.kind == CRecordedDraw::Kind::Text) texts.push_back(d);
        return texts;
    }

    CRecordingSurface surface;
    // Built from the surface, which must stay declared above it because members are initialised in
    // declaration order.
    CCharAdvanceCache measure{surface};
    COLORREF colours[kNEColourCount];
    LOGFONTW font;
    LOGFONTW italic;
};

}  // namespace

TEST_F(EditorStyledText, SetRangeTakesEitherOrderAndClamps) {
    StyledText text;
    text.Init(u"abcdefg", 7, DRC_T_NORMAL, kNoStyleColour);
    // The ends are swapped, so this styles characters 2, 3 and 4; the higher end is exclusive.
    text.SetRange(5, 2, DRC_T_REMARK, true, DRC_B_SELECTION);
    // The end 100 is cut to the length 7, leaving only character 6. kNoStyleColour as the text
    // colour keeps the colour set by Init.
    text.SetRange(6, 100, kNoStyleColour, false, DRC_B_CARET_LINE);
    const CharStyle* s = text.GetStyles();
    for (int i = 0; i < 7; ++i) {
        const bool styled = i >= 2 && i < 5;
        EXPECT_EQ(s[i].textColour, styled ? DRC_T_REMARK : DRC_T_NORMAL) << i;
        EXPECT_EQ(s[i].italic != 0, styled) << i;
        EXPECT_EQ(s[i].background, styled ? DRC_B_SELECTION : i == 6 ? DRC_B_CARET_LINE : kNoStyleColour) << i;
    }
}

TEST_F(EditorStyledText, HighlightNeverRestylesTheSelection) {
    StyledText text;
    text.Init(u"ab ab Ab", 8, DRC_T_NORMAL, kNoStyleColour);
    text.SetRange(3, 4, DRC_T_SELECTION, false, DRC_B_SELECTION);
    // Matches are styled character by character: in the one at 3, character 3 keeps its selection
    // style while 4 is highlighted. With these flags "Ab" at 6 matches as well.
    text.HighlightOccurrences(8, u"ab", true, true, DRC_T_DBLCLK_WORD, DRC_B_DBLCLK_WORD);
    const CharStyle* s = text.GetStyles();
    const int expected[] = {DRC_B_DBLCLK_WORD, DRC_B_DBLCLK_WORD, kNoStyleColour, DRC_B_SELECTION,
                            DRC_B_DBLCLK_WORD, kNoStyleColour,         DRC_B_DBLCLK_WORD, DRC_B_DBLCLK_WORD};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s[i].background, expected[i]) << i;
    EXPECT_EQ(s[3].textColour, DRC_T_SELECTION);

    text.Init(u"ab ab", 5, DRC_T_NORMAL, kNoStyleColour);
    // The match at 3 would end at 5, past the limit of 4, so none of it is styled.
    text.HighlightOccurrences(4, u"ab", false, false, kNoStyleColour, DRC_B_FINDING_TEXT);  // only the first fits
    EXPECT_EQ(text.GetStyles()[0].background, DRC_B_FINDING_TEXT);
    EXPECT_EQ(text.GetStyles()[3].background, kNoStyleColour);
    EXPECT_EQ(text.GetStyles()[0].textColour, DRC_T_NORMAL);
    // A negative limit styles nothing, so the background from the call before must remain.
    text.HighlightOccurrences(-1, u"ab", false, false, kNoStyleColour, DRC_B_SELECTION);
    EXPECT_EQ(text.GetStyles()[0].background, DRC_B_FINDING_TEXT);
}

TEST_F(EditorStyledText, MeasuringSumsKeptAdvances) {
    measure.SelectFont(font);
    const std::int32_t w = MeasureTextWidth(measure, u"a", 1);
    // With a width of 1, w / 2 would be 0 and the half-character checks below could not tell
    // neighbouring positions apart.
    ASSERT_GT(w, 1);
    const WCHAR* text = u"abc\td";
    EXPECT_EQ(MeasureTextWidth(measure, text, 5), 5 * w);  // a tab measures as a blank
    EXPECT_EQ(MeasureTextWidth(measure, text, 0), 0);
    EXPECT_EQ(FitChars(measure, text, 5, 2 * w), 2);
    // Only whole characters count, so one pixel short of two leaves one.
    EXPECT_EQ(FitChars(measure, text, 5, 2 * w - 1), 1);
    EXPECT_EQ(FitChars(measure, text, 5, 0), 0);
    // The middle of the second character gives the boundary after it; a pixel less the one before.
    EXPECT_EQ(CharIndexAtX(measure, text, 5, w + w / 2), 2);
    // With w at 8, x = 12 gives 2 and x = 11 gives 1.
    EXPECT_EQ(CharIndexAtX(measure, text, 5, w + w / 2 - 1), 1);
    EXPECT_EQ(CharIndexAtX(measure, text, 5, 0), 0);
    // Beyond the text the index stops at the character count.
    EXPECT_EQ(CharIndexAtX(measure, text, 5, 100 * w), 5);
    // A surrogate pair is never split.
    const WCHAR* pair = u"\xD840\xDC00x";
    const std::int32_t pw = MeasureTextWidth(measure, pair, 2);
    // One pixel short of the pair drops both units; a result of 1 would cut it in half.
    EXPECT_EQ(FitChars(measure, pair, 3, pw - 1), 0);
    EXPECT_EQ(FitChars(measure, pair, 3, pw), 2);
    // Just past the middle of the pair the index jumps from 0 to 2.
    EXPECT_EQ(CharIndexAtX(measure, pair, 3, pw / 2 + 1), 2);
}

TEST_F(EditorStyledText, DrawsOneTextPerRunAndSkipsUndrawnColour) {
    StyledText text;
    text.Init(u"ab\tcdef", 7, DRC_T_NORMAL, kNoStyleColour);
    text.SetRange(2, 4, DRC_T_REMARK, true, DRC_B_SELECTION);
    text.SetRange(4, 5, kNoStyleColour, false, kNoStyleColour);
    // Written straight into the style because SetRange takes kNoStyleColour as "leave the text
    // colour alone".
    text.GetStyles()[4].textColour = kNoStyleColour;  // 'd' is not drawn
    text.Draw(Device(), 0, 100, 10, 0, nullptr, nullptr);
    // Selected again because the drawing included an italic run, and w is meant to be the width in
    // the upright font.
    measure.SelectFont(font);
    const std::int32_t w = MeasureTextWidth(measure, u"a", 1);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, u"ab");
    EXPECT_EQ(texts[0].colour, colours[DRC_T_NORMAL]);
    EXPECT_EQ(texts[1].text, u" c");  // the tab as a blank
    EXPECT_EQ(texts[1].font.lfItalic, 1);
    EXPECT_EQ(texts[1].rect.left, 100 + 2 * w);
    EXPECT_EQ(texts[2].text, u"ef");
    // Five characters precede "ef": a, b, the tab, c and the undrawn d.
    EXPECT_EQ(texts[2].rect.left, 100 + 5 * w);  // the undrawn character keeps its room
    int fills = 0;
    for (const auto& d : surface.GetDraws())
        if (d.kind == CRecordedDraw::Kind::Fill) {
            ++fills;
            EXPECT_EQ(d.colour, colours[DRC_B_SELECTION]);
            EXPECT_EQ(d.rect.left, 100 + 2 * w);
            EXPECT_EQ(d.rect.Width(), 2 * w);
        }
    // Runs without a background are not filled, and the tab and 'c' share one fill two characters
    // wide.
    EXPECT_EQ(fills, 1);
}

TEST_F(EditorStyledText, LongTextsAndSegments) {
    std::u16string line(1500, u'x');
    line[1200] = u'\t';
    StyledText text;
    text.Init(line.c_str(), std::int64_t(line.size()), DRC_T_NORMAL, kNoStyleColour);
    // The second segment runs from 1000 to the end, so it holds 500 units and the tab at 1200
    // becomes its unit 200.
    const std::int64_t starts[] = {0, 1000};
    text.Draw(Device(), 0, 0, 5, 2, starts, nullptr);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text.size(), 1000u);
    EXPECT_EQ(texts[1].text.size(), 500u);
    EXPECT_EQ(texts[1].text[200], u' ');
    // The second segment starts below the first: the y of 5, the 16 handed over by Device and 3
    // more pixels.
    EXPECT_EQ(texts[1].rect.top, 5 + 16 + 3);
    EXPECT_EQ(texts[1].rect.left, 0);
    EXPECT_EQ(line[1200], u'\t');  // the caller's text is untouched
}

TEST_F(EditorStyledText, MaskGlyphAlignments) {
    const std::vector<BYTE> pixels(96 * 16 * 4, 0);
    auto strip = surface.CreateBitmap(pixels.data(), 96, 16);
    ASSERT_TRUE(strip);
    // For the 16-pixel glyph at (50, 40), alignment 0 starts at the point, 1 ends there (50 - 16 =
    // 34) and 2 centres on it (50 - 8 = 42); the vertical values work alike.
    const struct {
        int hAlign, vAlign, left, top;
    } cases[] = {{0, 0, 50, 40}, {1, 1, 34, 24}, {2, 2, 42, 32}, {0, 2, 50, 32}};
    for (const auto& c : cases) {
        // Each case must start with no records, as exactly one is expected after the call.
        surface.ClearDraws();
        DrawMaskGlyph(surface, 50, 40, c.hAlign, c.vAlign, 0x123456, *strip, 32, 16, 16);
        ASSERT_EQ(surface.GetDraws().size(), 1u);
        const CRecordedDraw& d = surface.GetDraws()[0];
        EXPECT_EQ(d.kind, CRecordedDraw::Kind::MaskGlyph);
        EXPECT_EQ(d.rect.left, c.left) << c.hAlign;
        EXPECT_EQ(d.rect.top, c.top) << c.vAlign;
        EXPECT_EQ(d.rect.Width(), 16);
        // For a mask glyph this field carries the 32 passed to the call, while the drawn width of
        // 16 is in the rectangle.
        EXPECT_EQ(d.width, 32);
        EXPECT_EQ(d.colour, COLORREF(0x123456));
    }
    auto arrow = surface.CreateBitmap(pixels.data(), 7, 4);
    surface.ClearDraws();
    DrawMaskBitmap(surface, 20, 6, kGlyphAlignEnd, 0x1, *arrow);
    // Centred across with whole-number halving, 20 - 7 / 2 = 17, and ending at the given y, 6 - 4
    // = 2.
    EXPECT_EQ(surface.GetDraws()[0].rect.left, 17);
    EXPECT_EQ(surface.GetDraws()[0].rect.top, 2);
    EXPECT_EQ(surface.GetDraws()[0].rect.Width(), 7);
}

TEST_F(EditorStyledText, MarkInfoArrayAfterEqual) {
    CPrgElementMarkInfoArray marks;
    // The value plays no part in sorting; it tells entries with equal ids apart when the final
    // order is checked.
    auto mark = [](std::uint32_t id, std::int64_t value) {
        CPrgElementMarkInfo info{};
        info.markId = id;
        info.value = value;
        return info;
    };
    EXPECT_EQ(marks.Add(mark(5, 1)), 0);
    EXPECT_EQ(marks.Add(mark(9, 2)), 1);
    EXPECT_EQ(marks.Add(mark(1, 3)), 0);
    // The ids are 1, 5, 9 at this point, so the place after the equal one is index 2.
    EXPECT_EQ(marks.Insert(mark(5, 4), true), 2);   // after the equal id
    EXPECT_EQ(marks.Insert(mark(5, 5), false), 1);  // before the equal ids
    EXPECT_EQ(marks.Add(mark(10, 6)), 5);
    // Values in id order: 3 for id 1, then 5, 1, 4 for the three entries with id 5, 2 for id 9 and
    // 6 for id 10.
    const std::int64_t order[] = {3, 5, 1, 4, 2, 6};
    ASSERT_EQ(marks.GetCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(marks.GetAt(i).value, order[i]) << i;
}

// Mark ids compare as unsigned words: a bookmark's 0x07D00001 and ids with the top bit set sort after
// small ids, never before them.
TEST_F(EditorStyledText, MarkInfoCompareIsUnsigned) {
    const struct {
        std::uint32_t a, b;
        // The result is exactly -1, 0 or 1. Subtracting the words would not give it: 1 -
        // 0xFFFFFFFF wraps to 2, which is positive.
        int order;
    } cases[] = {{1, 2, -1}, {2, 1, 1}, {7, 7, 0}, {0x80000000u, 1, 1}, {1, 0xFFFFFFFFu, -1},
                 {0x07D00001u, 0x07D00001u, 0}, {0, 0xFFFFFFFFu, -1}};
    for (const auto& c : cases) {
        CPrgElementMarkInfo a{}, b{};
        a.markId = c.a;
        b.markId = c.b;
        a.value = 1;  // the other fields take no part
        EXPECT_EQ(CPrgElementMarkInfoArray::Compare(a, b), c.order) << c.a << " " << c.b;
    }
    CPrgElementMarkInfoArray marks;
    // Added out of order, so Add itself has to find each place by the unsigned comparison.
    for (std::uint32_t id : {0xFFFFFFFFu, 3u, 0x80000000u, 0u}) {
        CPrgElementMarkInfo info{};
        info.markId = id;
        marks.Add(info);
    }
    const std::uint32_t sorted[] = {0u, 3u, 0x80000000u, 0xFFFFFFFFu};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(marks.GetAt(i).markId, sorted[i]) << i;
}

TEST_F(EditorStyledText, EnclosingBrackets) {
    const struct {
        const WCHAR* text;
        // A partner of -1 means no pair: the character is no bracket, nothing closes it, or
        // another kind is left open in between, as in "[{]". The ")" inside quotes is passed over,
        // so 1 pairs with 8.
        std::int64_t at, partner;
    } cases[] = {
        {u"f(a, (b), c)", 1, 11}, {u"f(a, (b), c)", 11, 1}, {u"f(a, (b), c)", 5, 7}, {u"f(a, (b), c)", 7, 5},
        {u"f(\")\", b)", 1, 8},   {u"f(\")\", b)", 8, 1},   {u"[{]", 0, -1},          {u"(a", 0, -1},
        {u"a)", 1, -1},           {u"f(a)", 0, -1},         {u"{x}", 2, 0},
    };
    for (const auto& c : cases) {
        std::u16string text(c.text);
        StyledText styled;
        styled.Init(text.c_str(), std::int64_t(text.size()), DRC_T_NORMAL, kNoStyleColour);
        EXPECT_EQ(MarkEnclosingBrackets(styled, c.at), c.partner) << c.at;
        const CharStyle* s = styled.GetStyles();
        for (std::int64_t i = 0; i < std::int64_t(text.size()); ++i) {
            // Without a partner nothing may be marked, not even the bracket asked about.
            const bool marked = c.partner >= 0 && (i == c.at || i == c.partner);
            EXPECT_EQ(s[i].textColour, marked ? DRC_T_ENCLOSE_BRACK : DRC_T_NORMAL) << c.at << " " << i;
            EXPECT_EQ(s[i].background, marked ? DRC_B_ENCLOSE_BRACK : kNoStyleColour) << c.at << " " << i;
        }
    }
}
