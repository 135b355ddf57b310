// The tip mark-up on the recording surface (fixed metrics: 6 pixels a character, lines of 15 + 2):
// wrapping by characters, the line limit, tags for colours, fonts and breaks, and tip colours.
#include "ui/tip_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/recording_surface.h"
#include "ui/ui_colours.h"

namespace {

struct Drawn {
    std::u16string text;
    std::int32_t x, y;
    COLORREF colour;
    bool operator==(const Drawn&) const = default;
};

void PrintTo(const Drawn& d, std::ostream* os) {
    *os << testing::PrintToString(d.text) << " at " << d.x << "," << d.y << " colour " << std::hex
        << d.colour;
}

class TipMarkupTest : public ::testing::Test {
protected:
    // A monitor 90 pixels wide gives 90 / 6 - 5 = 10 columns; 210 high with offset 20 gives
    // (105 - 20) / 17 - 2 = 3 lines.
    std::vector<Drawn> Draw(const WCHAR* text, UiRect monitor = {0, 0, 90, 210}, std::int32_t offset = 20) {
        surface.ClearDraws();
        LOGFONTW font;
        surface.GetDefaultGuiFont(font);
        markup.Draw(surface, text, font, monitor, offset, true);
        std::vector<Drawn> drawn;
        for (const CRecordedDraw& d : surface.GetDraws()) {
            if (d.kind == CRecordedDraw::Kind::Text)
                drawn.push_back({d.text, d.rect.left, d.rect.top, d.colour});
        }
        return drawn;
    }

    CRecordingSurface surface;
    CTipMarkup markup;
    const COLORREF text = GetUiSchemeColour(kUiColourText);
};

}  // namespace

TEST_F(TipMarkupTest, LongLineWrapsInTheMiddleOfAWordAtTheColumnLimit) {
    EXPECT_EQ(Draw(u"abcdefghijklmno"),
              (std::vector<Drawn>{{u"abcdefghij", 5, 5, text}, {u"klmno", 5, 22, text}}));
    EXPECT_EQ(markup.GetSize().cx, 5 + 5 + 60);
    EXPECT_EQ(markup.GetSize().cy, 22 + 17 + 5);
    // The column carries over from an earlier run on the same line; a line end right at the limit
    // makes no second break.
    EXPECT_EQ(
        Draw(u"abcdefg<@b@>hijk\nz", {0, 0, 90, 600}),
        (std::vector<Drawn>{
            {u"abcdefg", 5, 5, text}, {u"hij", 47, 5, text}, {u"k", 5, 22, text}, {u"z", 5, 39, text}}));
    EXPECT_EQ(Draw(u"abcdefghij\r\nk"),
              (std::vector<Drawn>{{u"abcdefghij", 5, 5, text}, {u"k", 5, 22, text}}));
}

TEST_F(TipMarkupTest, MoreLinesThanAllowedEndWithDots) {
    EXPECT_EQ(Draw(u"a\nb\r\nc\rd<@br@>e"),
              (std::vector<Drawn>{{u"a", 5, 5, text}, {u"b", 5, 22, text}, {u"......", 5, 39, text}}));
    EXPECT_EQ(markup.GetLineCount(), 3);
    EXPECT_EQ(markup.GetSize().cx, 5 + 5 + 36);
    // A tall monitor allows more lines.
    EXPECT_EQ(Draw(u"a\nb\nc\nd", {0, 0, 90, 600}).size(), 4u);
}

TEST_F(TipMarkupTest, ColourTags) {
    EXPECT_EQ(Draw(u"x<@c=ff@>y<@/c@>z<@color=Blue@>w<@ C=Gray @>v<@c@>u"),
              (std::vector<Drawn>{{u"x", 5, 5, text},
                                  {u"y", 11, 5, 0x0000FF},
                                  {u"z", 17, 5, text},
                                  {u"w", 23, 5, 0xFF0000},
                                  {u"v", 29, 5, 0x808080},
                                  {u"u", 35, 5, 0}}));
    Draw(u"<@backcolor=red@><@bordercolor=00ff00@>x");
    EXPECT_EQ(markup.GetBackground(), 0x0000FFu);
    EXPECT_EQ(markup.GetBorder(), 0x00FF00u);
    Draw(u"<@backcolor=red@>x<@/backcolor@><@bordercolor=1@><@/bordercolor@>");
    EXPECT_EQ(markup.GetBackground(), GetUiSchemeColour(kUiColourBackground));
    EXPECT_EQ(markup.GetBorder(), GetUiSchemeColour(kUiColourBorder));
}

TEST_F(TipMarkupTest, UnclosedTagSwallowsTheRest) {
    EXPECT_EQ(Draw(u"ab<@c=ff cd"), (std::vector<Drawn>{{u"ab", 5, 5, text}}));
    EXPECT_EQ(Draw(u"a<@@>b<@ @>c"),
              (std::vector<Drawn>{{u"a", 5, 5, text}, {u"b", 11, 5, text}, {u"c", 17, 5, text}}));
}

TEST_F(TipMarkupTest, FontTagsAndBreaks) {
    Draw(u"n<@b@>b<@/b@>n<@i@><@u@><@s@>f<@/I@><@/u@><@/strikeout@>n<@unknown@>");
    std::vector<LOGFONTW> fonts;
    for (const CRecordedDraw& d : surface.GetDraws()) fonts.push_back(d.font);
    ASSERT_EQ(fonts.size(), 5u);
    EXPECT_EQ(fonts[1].lfWeight, kFontWeightBold);
    EXPECT_EQ(fonts[2], fonts[0]);  // closing bold gives the weight of text never bold
    EXPECT_TRUE(fonts[3].lfItalic && fonts[3].lfUnderline && fonts[3].lfStrikeOut);
    EXPECT_EQ(fonts[3].lfWeight, fonts[0].lfWeight);
    EXPECT_EQ(fonts[4], fonts[0]);

    // br breaks only before text; an opening p only right of the margin; a paragraph is 17 * 3 / 2.
    EXPECT_EQ(Draw(u"<@p@>a<@br@>b<@p@>c<@/p@>d<@br@>", {0, 0, 90, 600}),
              (std::vector<Drawn>{
                  {u"a", 5, 5, text}, {u"b", 5, 22, text}, {u"c", 5, 47, text}, {u"d", 5, 72, text}}));
}

TEST(TipColour, Names) {
    const struct {
        const WCHAR* value;
        COLORREF colour;
    } cases[] = {{u"RED", 0x0000FF},
                 {u"green", 0x00FF00},
                 {u"Gray", 0x808080},
                 {u"black", 0},
                 {u"ff", 0xFF},
                 {u"12ab34zz", 0x12AB34},
                 {u"", 0},
                 {u"zz", 0},
                 {u"remark", GetUiSchemeColour(kUiColourRemark)},
                 {u"highlight", GetUiSchemeColour(kUiColourHighlight)}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseTipColour(c.value, std::u16string(c.value).size()), c.colour)
            << testing::PrintToString(std::u16string(c.value));
    }
}
