// Laying out the HTML view's items with the fixed-width metrics: line breaking, baselines, quotes,
// blocks, rules, images, marks and line alignment.
#include "ui/html_layout.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"
#include "ui/tests/html_test_util.h"

namespace {

struct Piece {
    std::u16string text;
    UiRect rect;
};

void ExpectPieces(const CHTMLViewDoc& doc, const std::vector<Piece>& expected) {
    std::vector<PlacedPiece> placed = PlacedPieces(doc);
    ASSERT_EQ(placed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(placed[i].text, expected[i].text) << "piece " << i;
        EXPECT_EQ(placed[i].rect, expected[i].rect)
            << "piece " << i << " " << placed[i].rect.left << "," << placed[i].rect.top << ","
            << placed[i].rect.right << "," << placed[i].rect.bottom;
    }
}

constexpr int W = kCharWidth;
constexpr int L = kLineHeight + kSpacing;  // from one line's top to the next one's

UiRect Chars(int line, int from, int to) {
    return UiRect{from * W, line * L, to * W, line * L + kLineHeight};
}

}  // namespace

TEST(HtmlLayout, LineBreaking) {
    struct Case {
        const char16_t* source;
        int width;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        // A word longer than the line is cut at the line start...
        {u"<p>abcdefghijklmno</p>", 10 * W, {{u"abcdefghij", Chars(0, 0, 10)}, {u"klmno", Chars(1, 0, 5)}}},
        // ...and moves whole to the next line after other text.
        {u"<p>xy <b>abcdefghijkl</b></p>",
         10 * W,
         {{u"xy ", Chars(0, 0, 3)}, {u"abcdefghij", Chars(1, 0, 10)}, {u"kl", Chars(2, 0, 2)}}},
        // English breaks after the last space or punctuation that fits; blanks that start a line go.
        {u"<p>one two three four</p>",
         10 * W,
         {{u"one two ", Chars(0, 0, 8)}, {u"three four", Chars(1, 0, 10)}}},
        {u"<p>one,two-three</p>", 8 * W, {{u"one,two-", Chars(0, 0, 8)}, {u"three", Chars(1, 0, 5)}}},
        {u"<p>ab     cd</p>", 4 * W, {{u"ab  ", Chars(0, 0, 4)}, {u"cd", Chars(1, 0, 2)}}},
        // Chinese (two cells a character) breaks between any two characters; a surrogate pair stays whole.
        {u"<p>中文中文中文中文中文中文</p>",
         10 * W,
         {{u"中文中文中", Chars(0, 0, 10)}, {u"文中文中文", Chars(1, 0, 10)}, {u"中文", Chars(2, 0, 4)}}},
        {u"<p>一二𠀀三</p>", 4 * W + 3, {{u"一二", Chars(0, 0, 4)}, {u"𠀀三", Chars(1, 0, 4)}}},
        // Nothing fits: one character all the same.
        {u"<p>ab</p>", 1, {{u"a", Chars(0, 0, 1)}, {u"b", Chars(1, 0, 1)}}},
        // Line feeds end lines; a carriage return before one is dropped; spaces stay.
        {u"<p>a\r\nb  c</p>", 10 * W, {{u"a", Chars(0, 0, 1)}, {u"b  c", Chars(1, 0, 4)}}},
    };
    for (const Case& c : cases) {
        CHTMLViewDoc doc;
        BuildPage(doc, c.source, c.width);
        ExpectPieces(doc, c.pieces);
    }
}

TEST(HtmlLayout, SingleCharacterWhenNothingFits) {
    CHTMLViewDoc doc;
    BuildPage(doc, u"<blockquote><blockquote><p>ab</p>", 30);  // the quote starts past the width
    ExpectPieces(doc, {{u"a", UiRect{54, 0, 60, 15}}, {u"b", UiRect{54, L, 60, L + 15}}});
}

TEST(HtmlLayout, EmptyLinesAndRewind) {
    CHTMLViewDoc doc;
    BuildPage(doc, u"<p>a\n\n\nb</p><p>c\n\n<t_rael>d</p>", 100);
    // Each empty line is as high as a space plus the spacing; a rewind goes back below the last line
    // that held something.
    ExpectPieces(
        doc,
        {{u"a", Chars(0, 0, 1)}, {u"b", Chars(3, 0, 1)}, {u"c", Chars(4, 0, 1)}, {u"d", Chars(5, 0, 1)}});
}

TEST(HtmlLayout, BaselinesMeet) {
    CHTMLViewDoc doc;
    BuildPage(doc, u"<p>a<font size=18>B</font>c</p><p>d</p>", 100);
    // 18 points is 24 pixels: ascent 24, line 30 high.
    ExpectPieces(doc, {{u"a", UiRect{0, 12, 6, 27}},
                       {u"B", UiRect{6, 0, 18, 30}},
                       {u"c", UiRect{18, 12, 24, 27}},
                       {u"d", UiRect{0, 30 + kSpacing, 6, 30 + kSpacing + 15}}});
}

TEST(HtmlLayout, QuotesRulesAndBlocks) {
    CHTMLViewDoc doc;
    BuildPage(doc,
              u"<hr><hr type=long><blockquote><p>q</p><hr></blockquote>"
              u"<t_div left=50% color=#ff0000><p>in</p><blockquote><p>x</p></blockquote></t_div>"
              u"<t_div left=20><p>y</p>",
              100);
    const int ruleHeight = 2 * kSpacing + 1;
    const int rule2 = ruleHeight + kSpacing;
    const int quote = 2 * rule2;
    std::vector<PlacedPiece> placed = PlacedPieces(doc);
    ASSERT_EQ(placed.size(), 7u);
    EXPECT_EQ(placed[0].rect, (UiRect{0, 0, 100 - kIndent, ruleHeight}));  // one indent short of the edge
    EXPECT_EQ(placed[1].rect, (UiRect{0, rule2, 100, rule2 + ruleHeight}));
    EXPECT_EQ(placed[2].rect, (UiRect{kIndent, quote, kIndent + W, quote + 15}));
    EXPECT_EQ(placed[3].rect, (UiRect{kIndent, quote + L, 100 - kIndent, quote + L + ruleHeight}));
    const int blockTop = quote + L + rule2;
    const int half = kSpacing / 2;
    // The block starts at half the width (plus one), its content half a spacing further right.
    EXPECT_EQ(placed[4].rect, (UiRect{51 + half, blockTop, 51 + half + 2 * W, blockTop + 15}));
    // A quote inside a block is indented from the block's left.
    EXPECT_EQ(placed[5].rect.left, 51 + half + kIndent);
    EXPECT_EQ(placed[6].rect.left, 20 + half);  // a pixel offset
    std::vector<const CHTMLViewItem*> blocks;
    for (const auto& item : doc.GetItems())
        if (item->kind == kHtmlBlockStart) blocks.push_back(item.get());
    ASSERT_EQ(blocks.size(), 2u);
    const int blockBottom = blockTop + 2 * L;
    EXPECT_EQ(blocks[0]->rect, (UiRect{51, blockTop - half, 100, blockBottom - half}));
    EXPECT_EQ(blocks[0]->blockFill, 0x0000FFu);
    EXPECT_TRUE(blocks[1]->rect.IsEmpty());  // never closed
}

TEST(HtmlLayout, ImagesStayOnTheirLine) {
    ScratchFolder folder;
    ASSERT_TRUE(WriteTestPng(folder.OsFile("wide.png"), 10, 4, std::vector<std::uint8_t>(160, 0)));
    CHTMLViewStyle style = PageStyle();
    style.baseFolder.Assign(folder.File("").c_str());
    CHTMLViewDoc doc;
    BuildPage(doc, u"<p>abc<img src=wide.png width=100 height=20>d</p>", 60, style);
    // The image's height is its ascent: the text moves down to its baseline.
    ExpectPieces(
        doc, {{u"abc", UiRect{0, 8, 18, 23}}, {u" ", UiRect{18, 0, 118, 20}}, {u"d", UiRect{0, 28, 6, 43}}});
    EXPECT_EQ(doc.GetExtent().cx, 118);
}

TEST(HtmlLayout, AlignmentMarginsAndMarks) {
    CHTMLViewDoc doc;
    BuildPage(doc, u"<p align=CENTER>abcd</p><p>ef<t_bookmark value=7>g</p><p align=right>hi</p>", 100, [] {
        CHTMLViewStyle style;
        style.margin = 10;
        return style;
    }());
    std::vector<PlacedPiece> placed = PlacedPieces(doc);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0].rect, (UiRect{10 + 38, 10, 10 + 38 + 24, 25}));  // (100 - 24) / 2
    EXPECT_EQ(placed[1].rect.left, 10);                                  // back to the default
    EXPECT_EQ(placed[3].rect.left, 10 + 100 - 12 - 1);
    const CHTMLViewItem* mark = doc.FindBookmark(7);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->rect, (UiRect{10 + 12, 10 + L, 10 + 12, 10 + L}));
    EXPECT_EQ(doc.FindBookmark(8), nullptr);
}

TEST(HtmlLayout, NothingIsBuiltWithoutRoom) {
    CHTMLViewDoc doc;
    CHTMLViewStyle style;
    style.margin = 50;
    style.layoutWidth = 100;
    CFixedTextMetrics metrics;
    doc.Build(metrics, u"<p>text</p>", style);
    EXPECT_TRUE(doc.IsBuilt());
    EXPECT_TRUE(doc.GetItems().empty());
}

TEST(HtmlLayout, LinksAndTheirPieces) {
    CHTMLViewDoc doc;
    BuildPage(doc, u"<p><a href=x>one two three</a> <a href=y>z <b>w</b></a></p>", 10 * W);
    const CHTMLLinkList& links = doc.GetLinks();
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0]->sequence, links[1]->sequence);  // one run wrapped over two lines
    EXPECT_NE(links[2]->sequence, links[3]->sequence);  // two runs inside one element
    EXPECT_EQ(doc.FindLinkAt(links[1]->rect.left, links[1]->rect.top), links[1]);
    EXPECT_EQ(doc.FindLinkAt(links[1]->rect.right, links[1]->rect.top), nullptr);  // the blank between
    EXPECT_EQ(doc.FindLinkAt(links[2]->rect.left, links[2]->rect.bottom - 1), links[2]);
    EXPECT_EQ(doc.FindLinkAt(links[1]->rect.left, links[1]->rect.bottom + 100), nullptr);
}
