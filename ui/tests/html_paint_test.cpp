// Painting the HTML view's items on the recording surface: link colours and underlines, palette
// colours, rules, block fills, clipping, blended images and images that cannot be drawn.
#include "ui/html_paint.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"
#include "ui/recording_surface.h"
#include "ui/tests/html_test_util.h"

namespace {

// Paints on a fresh surface with no offset and a clip larger than the test pages. The draws are
// returned by value, so they outlive the local surface.
std::vector<CRecordedDraw> Paint(CHTMLViewDoc& doc, const CHTMLViewColors& colours = {},
                                 UiRect clip = UiRect{0, 0, 10000, 10000}) {
    CRecordingSurface surface;
    PaintHtmlItems(surface, 0, 0, doc.GetItems(), colours, clip);
    return surface.GetDraws();
}

// Finds the first text draw that begins with the given text, since a run can carry a trailing
// blank ("plain "). The result points into the caller's vector and is null when nothing matches.
const CRecordedDraw* FindText(const std::vector<CRecordedDraw>& draws, const std::u16string& text) {
    for (const CRecordedDraw& draw : draws)
        if (draw.kind == CRecordedDraw::Kind::Text && draw.text.starts_with(text)) return &draw;
    return nullptr;
}

}  // namespace

// Colours are COLORREF values with red in the low byte, so the blue of a link is 0xFF0000. A
// link's own colour and underline attributes win over hovering and over linksColoured. Without
// them, an uncoloured link looks like plain text but still keeps the underline of a surrounding u
// element.
TEST(HtmlPaint, LinkColoursAndUnderlines) {
    CHTMLViewDoc doc;
    BuildPage(doc,
              u"<p>plain <u>under</u> <a href=a>link</a> <a href=b underline=0>never</a> "
              u"<a href=c underline=1 color=#00ff00>always</a> <u><a href=d>inherit</a></u></p>",
              1000);
    struct Case {
        const char16_t* text;
        bool coloured, hovered;
        COLORREF colour;
        int underline;
    };
    const Case cases[] = {
        {u"plain", true, false, 0x000000, 0},   {u"under", true, false, 0x000000, 1},
        {u"link", true, false, 0xFF0000, 1},    {u"never", true, false, 0xFF0000, 0},
        {u"always", true, false, 0x00FF00, 1},  {u"inherit", true, false, 0xFF0000, 1},
        {u"link", true, true, 0x0099FF, 0},     {u"never", true, true, 0x0099FF, 0},
        {u"always", true, true, 0x00FF00, 1},   {u"link", false, false, 0x000000, 0},
        {u"inherit", false, true, 0x000000, 1}, {u"always", false, false, 0x00FF00, 1},
    };
    for (const Case& c : cases) {
        CHTMLViewColors colours;
        colours.linksColoured = c.coloured;
        colours.underlineHoveredLinks = 0;
        // The flag is written in both directions because the cases share one document: a hovered
        // case would otherwise leak into the next one.
        for (CHTMLViewItem* link : doc.GetLinks())
            link->flags = c.hovered ? link->flags | kHtmlItemHovered : link->flags & ~kHtmlItemHovered;
        // The draws need a name here, as the pointer from FindText would dangle if they were a
        // temporary.
        const std::vector<CRecordedDraw> draws = Paint(doc, colours);
        const CRecordedDraw* draw = FindText(draws, c.text);
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->colour, c.colour) << int(c.coloured) << int(c.hovered);
        EXPECT_EQ(draw->font.lfUnderline, c.underline) << int(c.coloured) << int(c.hovered);
    }
}

TEST(HtmlPaint, ItemsAndColours) {
    CHTMLViewDoc doc;
    BuildPage(
        doc,
        u"<t_div color=@back_highlight><p><font color=@64>black</font> <font color=@text_error>red</font>"
        u"</p></t_div><hr><hr color=#0000ff><p>  </p><t_div color=red><p>open",
        200);
    CHTMLViewColors colours;
    // Used by the first rule, which names no colour; the second one brings its own.
    colours.ruleColour = 0x123456;
    const std::vector<CRecordedDraw> draws = Paint(doc, colours);
    // The block's fill comes first, under its text; the unclosed block paints nothing; blank texts draw
    // nothing.
    ASSERT_EQ(draws.size(), 6u);
    EXPECT_EQ(draws[0].kind, CRecordedDraw::Kind::Fill);
    EXPECT_EQ(draws[0].colour, 0xE8A200u);
    EXPECT_EQ(draws[1].text, u"black");
    EXPECT_EQ(draws[1].colour, 0u);
    EXPECT_EQ(draws[2].text, u"red");
    EXPECT_EQ(draws[2].colour, 0x2426EDu);
    EXPECT_EQ(draws[3].kind, CRecordedDraw::Kind::Line);
    EXPECT_EQ(draws[3].colour, 0x123456u);
    const UiRect rule = draws[3].rect;
    // A rule is drawn as one horizontal line inside its taller item, hence equal top and bottom.
    // It is not a long one, so it ends one indent short of the page width.
    EXPECT_EQ(rule.top, rule.bottom);
    EXPECT_EQ(rule.right - rule.left, 200 - kIndent);
    EXPECT_EQ(draws[4].colour, 0xFF0000u);
    EXPECT_EQ(draws[5].text, u"open");
}

TEST(HtmlPaint, OffsetsAndClipping) {
    CHTMLViewDoc doc;
    BuildPage(doc, u"<p>one\ntwo\nthree</p>", 200);
    CRecordingSurface surface;
    // Moving the page up by one line puts "two" at the top. "one" then lies above the clip, and
    // "three" starts below its bottom edge at 10.
    PaintHtmlItems(surface, 3, -kLineHeight - kSpacing, doc.GetItems(), CHTMLViewColors{},
                   UiRect{0, 0, 100, 10});
    ASSERT_EQ(surface.GetDraws().size(), 1u);
    EXPECT_EQ(surface.GetDraws()[0].text, u"two");
    EXPECT_EQ(surface.GetDraws()[0].rect, (UiRect{3, 0, 3 + 3 * kCharWidth, kLineHeight}));
    surface.ClearDraws();
    PaintHtmlItems(surface, 0, 0, doc.GetItems(), CHTMLViewColors{}, UiRect{});
    EXPECT_TRUE(surface.GetDraws().empty());
}

// Pixels are blue, green, red, alpha. Each colour is mixed with the backdrop by its alpha and
// rounded down, while the alpha itself is kept: half-covered white on blue 128 gives (255 * 128 +
// 128 * 127) / 255 = 191. A fully transparent pixel takes the backdrop's colour.
TEST(HtmlPaint, ImagesBlendOnTheirBackdrop) {
    ScratchFolder folder;
    // Opaque blue, transparent, and half-covered white.
    ASSERT_TRUE(
        WriteTestPng(folder.OsFile("a.png"), 3, 1, {255, 0, 0, 255, 10, 20, 30, 0, 255, 255, 255, 128}));
    CHTMLViewStyle style = PageStyle();
    style.baseFolder.Assign(folder.File("").c_str());
    CHTMLViewDoc doc;
    BuildPage(doc, u"<p><img src=a.png width=30 height=10><img src=a.png color=#000080></p>", 200, style);
    CHTMLViewColors colours;
    colours.background = 0x00FF00;
    CRecordingSurface surface;
    PaintHtmlItems(surface, 0, 0, doc.GetItems(), colours, UiRect{0, 0, 1000, 1000});
    const std::vector<CRecordedDraw>& draws = surface.GetDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The stretching is left to the surface: the target is 30 wide while the bitmap still has its
    // 3 pixels.
    EXPECT_EQ(draws[0].rect.Width(), 30);
    EXPECT_EQ(draws[0].bitmapPixels, (std::vector<BYTE>{255, 0, 0, 255, 0, 255, 0, 0, 128, 255, 128, 128}));
    // The image's own colour replaces the page background as backdrop. Both items name the same
    // file, so this also shows that the first blend did not change what the second starts from.
    EXPECT_EQ(draws[1].bitmapPixels, (std::vector<BYTE>{255, 0, 0, 255, 128, 0, 0, 0, 191, 128, 128, 128}));
}

TEST(HtmlPaint, AnImageThatCannotBeDrawnIsDropped) {
    ScratchFolder folder;
    ASSERT_TRUE(WriteTestPng(folder.OsFile("a.png"), 1, 1, {1, 2, 3, 255}));
    CHTMLViewStyle style = PageStyle();
    style.baseFolder.Assign(folder.File("").c_str());
    CHTMLViewDoc doc;
    BuildPage(doc, u"<p><img src=a.png></p>", 200, style);
    CRecordingSurface surface;
    surface.FailBitmaps(true);
    PaintHtmlItems(surface, 0, 0, doc.GetItems(), CHTMLViewColors{}, UiRect{0, 0, 100, 100});
    // A failed draw clears the item's image but leaves the item in the list, so painting changes
    // the document and the next paint does not try again, even though the surface works by then.
    EXPECT_EQ(doc.GetItems()[0]->image, nullptr);
    surface.FailBitmaps(false);
    PaintHtmlItems(surface, 0, 0, doc.GetItems(), CHTMLViewColors{}, UiRect{0, 0, 100, 100});
    EXPECT_TRUE(surface.GetDraws().empty());
}

TEST(HtmlPaint, HoverLightsUpOneLinkRun) {
    CHTMLViewDoc doc;
    BuildPage(doc, u"<p><a href=x>one two three</a> <a href=y>z <b>w</b></a></p>", 10 * kCharWidth);
    const CHTMLLinkList& links = doc.GetLinks();
    ASSERT_EQ(links.size(), 4u);
    UiRect update;
    // Hovering one piece marks the whole run, both lines of the wrapped link. The update rectangle
    // is what must be repainted, in coordinates shifted by the given offset.
    ASSERT_TRUE(UpdateLinkHover(doc, 0, -5, links[1], update));
    EXPECT_TRUE(links[0]->flags & kHtmlItemHovered);
    EXPECT_TRUE(links[1]->flags & kHtmlItemHovered);
    EXPECT_FALSE(links[2]->flags & kHtmlItemHovered);
    UiRect both = links[0]->rect;
    both.Unite(links[1]->rect);
    both.Offset(0, -5);
    // The first line starts at 0 and moves to -5; the update rectangle is cut off at the top of
    // the view.
    both.top = 0;
    EXPECT_EQ(update, both);
    // Another piece of the run that is already hovered counts as no change, so nothing needs
    // repainting.
    EXPECT_FALSE(UpdateLinkHover(doc, 0, 0, links[0], update));  // nothing changes
    ASSERT_TRUE(UpdateLinkHover(doc, 0, 0, links[3], update));
    EXPECT_FALSE(links[0]->flags & kHtmlItemHovered);
    EXPECT_FALSE(links[2]->flags & kHtmlItemHovered);
    EXPECT_TRUE(links[3]->flags & kHtmlItemHovered);
    // A null link ends the hovering, and only the run just left has to be repainted.
    ASSERT_TRUE(UpdateLinkHover(doc, 0, 0, nullptr, update));
    EXPECT_EQ(update, links[3]->rect);
}
