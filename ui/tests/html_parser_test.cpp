// The HTML view's mark-up: what text is shown, tags, attributes, entities, colours and lengths.
#include "ui/html_parser.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"
#include "port/text_codec.h"
#include "ui/html_layout.h"
#include "ui/html_view_doc.h"
#include "ui/tests/html_test_util.h"

using Texts = std::vector<std::u16string>;

// Each entry is the text of one item, and a closing tag's line break is an item of its own. Blanks
// are kept as written, and control characters become spaces. Entities are matched without regard
// to case, and an unknown one stays as typed. An unclosed comment swallows the rest, whereas a '<'
// that never closes is shown as text. The start and end of a t_div each appear as an item holding
// one blank.
TEST(HtmlMarkup, TextIsShownOnlyInsideBlocks) {
    struct Case {
        const char16_t* source;
        Texts texts;
    };
    const Case cases[] = {
        {u"Hello", {}},
        {u"<p>Hello</p>", {u"Hello", u"\n"}},
        {u"<br>", {u"\n"}},
        {u"<p>a\nb</p>", {u"a\nb", u"\n"}},
        {u"<p>a   b</p>", {u"a   b", u"\n"}},
        {u"<p>a\tb\x01</p>", {u"a b ", u"\n"}},
        {u"<p>&AMP; &copy; x&nbsp;y &Lt;&gt;&quot;</p>", {u"& &copy; x y <>\"", u"\n"}},
        {u"<p>a<!-- b <p>c</p> --><b>d</b></p>", {u"a", u"d", u"\n"}},
        {u"<p>a<!-- never closed <p>b</p>", {u"a"}},
        {u"<p>a < b and more", {u"a < b and more"}},
        {u"<p>x <unknown attr=1>y</p>", {u"x ", u"y", u"\n"}},
        {u"<blockquote>q</blockquote>outside", {u"q", u"\n"}},
        {u"<t_div>d</t_div>", {u" ", u"d", u"\n", u" "}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsedTexts(c.source), c.texts);
}

// A rule ends the line it interrupts and is followed by a break of its own, so "a", hr, "b" give
// five items. Closing tags with nothing left to close add no further breaks, and the text after
// them is outside any block and not shown.
TEST(HtmlMarkup, LineAndParagraphBreaks) {
    struct Case {
        const char16_t* source;
        Texts texts;
    };
    const Case cases[] = {
        // Two paragraphs are separated only by the line break; a closing p after a br leaves one
        // empty line.
        {u"<p>a</p><p>b</p>", {u"a", u"\n", u"b", u"\n"}},
        {u"<p>a<br></p>", {u"a", u"\n", u"\n"}},
        {u"<p>a<br/><br />b", {u"a", u"\n", u"\n", u"b"}},
        {u"<p>a<p/>b", {u"a", u"\n", u"\n", u"b"}},
        {u"<p>a<hr>b", {u"a", u"\n", u" ", u"\n", u"b"}},
        {u"<p>a</p></p></blockquote></t_div>b", {u"a", u"\n", u" "}},  // a block end, which lays out nothing
    };
    for (const Case& c : cases) EXPECT_EQ(ParsedTexts(c.source), c.texts);

    CHTMLParseState state(CHTMLViewStyle{}, 1000, 96, nullptr);
    CHTMLItemList items;
    SplitHtmlSource(u"<p>a</p><hr type=LONG color=red>", state, items);
    // Text, paragraph break, rule and the rule's break: a rule that already stands at the start of
    // a line adds no break before itself.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[1]->flags & kHtmlItemParagraphEnd);
    EXPECT_EQ(items[2]->kind, kHtmlRule);
    EXPECT_EQ(items[2]->ruleLong, 1);
    EXPECT_EQ(items[2]->ruleColour, 0x0000FFu);
    // The third item carries the number 3. Layout keeps this number on the pieces of a wrapped
    // run, which is how hovering finds the pieces that belong together.
    EXPECT_EQ(items[2]->sequence, 3);
}

TEST(HtmlMarkup, OtherDelimiters) {
    CHTMLViewStyle style;
    style.openChar = 1;
    style.closeChar = 2;
    EXPECT_EQ(ParsedTexts(u"\x01p\x02<b>x</b>\x01/p\x02", style), (Texts{u"<b>x</b>", u"\n"}));
    // The source holds none of the chosen delimiters, so the usual angle brackets are used
    // instead. With the fallback off, the same source is plain text outside any block and shows
    // nothing.
    EXPECT_EQ(ParsedTexts(u"<p><b>x</b></p>", style), (Texts{u"x", u"\n"}));
    style.delimiterFallback = 0;
    EXPECT_EQ(ParsedTexts(u"<p><b>x</b></p>", style), Texts{});
}

// One source runs through nested, unbalanced and odd attributes, and each letter marks the state
// at its place. The stray closing font before "a" changes nothing, and "j" stands outside any
// block, so ten of the eleven letters are left.
TEST(HtmlMarkup, TextAttributes) {
    CHTMLViewStyle style;
    style.zoom = 1.5;
    CHTMLParseState state(style, 1000, 96, nullptr);
    CHTMLItemList items;
    SplitHtmlSource(
        u"<p align=CENTER>"
        u"</font>a"
        u"<font size=+2 face=Serif color=@text_error>b</font>"
        u"<font size=@big2>c<font size=*2>d</font><font size=/0>e</font></font>"
        u"<b><i><u><s>f</s></u></i></b>"
        u"<a href=\"x.htm\" underline=yes title=T color=#0000ff>g</a><a href=y underline=TRUE>h</a>"
        u"<a href=z underline=0/>i</p>j<blockquote><blockquote><p>k",
        state, items);
    std::vector<const CHTMLViewItem*> texts;
    for (const auto& item : items)
        if (!item->text.EndsWithChar(u'\n')) texts.push_back(item.get());
    ASSERT_EQ(texts.size(), 10u);
    const CHTMLFontAttrs& a = texts[0]->attrs;
    EXPECT_EQ(a.alignment, kHtmlAlignCentre);
    EXPECT_DOUBLE_EQ(a.font.size, 13.5);  // 9 points zoomed
    const CHTMLFontAttrs& b = texts[1]->attrs;
    EXPECT_DOUBLE_EQ(b.font.size, 16.5);  // +2 zoomed adds 3
    EXPECT_EQ(std::u16string(b.font.face.GetText()), u"Serif");
    EXPECT_EQ(b.font.colour, kHtmlPaletteColour | 9);
    // Sizes build on the enclosing element: @big2 gives 1.4 * 13.5 = 18.9, and *2 inside it 37.8.
    // After the inner font closes, the size is 18.9 again, and dividing by 0 leaves it there.
    EXPECT_DOUBLE_EQ(texts[2]->attrs.font.size, 1.4 * 13.5);
    EXPECT_DOUBLE_EQ(texts[3]->attrs.font.size, 2 * 1.4 * 13.5);
    EXPECT_DOUBLE_EQ(texts[4]->attrs.font.size, 1.4 * 13.5);
    EXPECT_TRUE(texts[5]->attrs.font.bold && texts[5]->attrs.font.italic && texts[5]->attrs.font.underline &&
                texts[5]->attrs.font.strikeout);
    const CHTMLFontAttrs& g = texts[6]->attrs;
    EXPECT_EQ(std::u16string(g.link.GetText()), u"x.htm");
    // "yes" is not a recognised value and leaves the underline undecided (-1), while TRUE in any
    // case counts as 1.
    EXPECT_EQ(g.linkUnderline, -1);
    EXPECT_EQ(std::u16string(g.title.GetText()), u"T");
    EXPECT_EQ(g.linkColour, 0xFF0000u);
    EXPECT_FALSE(texts[6]->attrs.font.bold);
    EXPECT_EQ(texts[7]->attrs.linkUnderline, 1);
    // The colour of the previous link does not carry over to this one.
    EXPECT_EQ(texts[7]->attrs.linkColour, kNoColour);
    EXPECT_TRUE(texts[8]->attrs.link.IsEmpty());  // a self-closing a only resets
    // The paragraph's centring ended with its closing tag, while the two open quotes add up.
    EXPECT_EQ(texts[9]->attrs.alignment, kHtmlAlignLeft);
    EXPECT_EQ(texts[9]->attrs.quoteDepth, 2);
}

// An id is valid from 1 to 16777215, which is 2^24 - 1; outside that range, or without a value, no
// item is made. When the attribute is repeated, the last one wins. No surrounding block is needed,
// unlike for text.
TEST(HtmlMarkup, Bookmarks) {
    struct Case {
        const char16_t* source;
        std::int64_t id;  // 0: no bookmark
    };
    const Case cases[] = {
        {u"<t_bookmark value=0>", 0},
        {u"<t_bookmark value=16777216>", 0},
        {u"<t_bookmark value=16777215>", 16777215},
        {u"<t_bookmark>", 0},
        {u"<t_bookmark other=3>", 0},
        {u"<t_bookmark value=2 value=9/>", 9},
    };
    for (const Case& c : cases) {
        // A new state for each case, so that no open element or earlier item carries over.
        CHTMLParseState state(CHTMLViewStyle{}, 1000, 96, nullptr);
        CHTMLItemList items;
        SplitHtmlSource(c.source, state, items);
        if (c.id == 0) {
            EXPECT_TRUE(items.empty());
        } else {
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(items[0]->kind, kHtmlBookmark);
            EXPECT_EQ(items[0]->bookmarkId, c.id);
        }
    }
}

// A percentage refers to the picture's own width of 100, not to the page. A width that is not
// given in pixels comes out one larger than the plain result: height 20 gives 20 * 100 / 50 = 40,
// so 41. Two given sizes are taken as they are, even if they distort the picture, and a negative
// one counts as missing. A picture that cannot be found yields no item.
TEST(HtmlMarkup, ImageSizes) {
    ScratchFolder folder;
    ASSERT_TRUE(
        WriteTestPng(folder.OsFile("pic.png"), 100, 50, std::vector<std::uint8_t>(100 * 50 * 4, 200)));
    struct Case {
        const char16_t* tag;
        std::int32_t width, height;  // 0: no image item
    };
    const Case cases[] = {
        {u"<img src=pic.png>", 101, 50},
        {u"<img src=\"pic.png\" width=50%>", 51, 26},
        {u"<img src=pic.png height=20>", 41, 20},
        {u"<img src=pic.png width=30 height=7 />", 30, 7},
        {u"<img src=pic.png width=-5>", 101, 50},
        {u"<img src=missing.png>", 0, 0},
        {u"<img src=\"\">", 0, 0},
        {u"<img>", 0, 0},
    };
    CHTMLViewStyle style;
    const std::u16string base = folder.File("");
    style.baseFolder.Assign(base.c_str());
    for (const Case& c : cases) {
        CHTMLViewDoc doc;
        // The state gets a document here, as pictures are fetched through it.
        CHTMLParseState state(style, 1000, 96, &doc);
        CHTMLItemList items;
        SplitHtmlSource(c.tag, state, items);
        SCOPED_TRACE(Utf16ToUtf8(c.tag, std::u16string(c.tag).size()));
        if (c.width == 0) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->kind, kHtmlImage);
        ASSERT_NE(items[0]->image, nullptr);
        EXPECT_EQ(items[0]->imageWidth, c.width);
        EXPECT_EQ(items[0]->imageHeight, c.height);
    }
}

// The lookup ignores case and the direction of slashes, so img/a.png and IMG\A.PNG are one picture
// with one entry in the cache. Each item holds a reference of its own besides the cache's.
TEST(HtmlMarkup, ImagesAreReadOncePerPassAndCarryTheLinkTitle) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.OsFile("img"));
    ASSERT_TRUE(WriteTestPng(folder.OsFile("img/a.png"), 2, 2, std::vector<std::uint8_t>(16, 9)));
    CHTMLViewStyle style;
    style.baseFolder.Assign(folder.File("").c_str());
    CHTMLViewDoc doc;
    CHTMLParseState state(style, 1000, 96, &doc);
    CHTMLItemList items;
    SplitHtmlSource(u"<a href=x><img src=img/a.png alt=Alt color=red><img src=IMG\\A.PNG title=\"\"></a>",
                    state, items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->image, items[1]->image);
    EXPECT_EQ(items[0]->image->GetRefCount(), 3);  // the cache's and the two items'
    // The alt text serves as title when the image has no title attribute.
    EXPECT_EQ(std::u16string(items[0]->attrs.title.GetText()), u"Alt");
    EXPECT_EQ(items[0]->imageColour, 0x0000FFu);
    EXPECT_TRUE(items[1]->attrs.title.IsEmpty());
    items.clear();
    // Clearing the items gave back their two references. GetImage hands out the cached picture
    // without adding one, so only the cache's is left.
    EXPECT_EQ(doc.GetImage(style.baseFolder.GetText(), u"img/a.png")->GetRefCount(), 1);
}

// Everything before the equals sign belongs to the name, inner blanks included, and names keep
// their case. Quoted values understand hexadecimal, Unicode and octal escapes: \101 is 65, an A. A
// quote that is not closed on its line ends the reading, so that pair and the ones after it are
// lost, while earlier ones stay. Repeated names are all returned in order, and the choice is left
// to the caller.
TEST(HtmlMarkup, Attributes) {
    struct Case {
        const char16_t* text;
        std::vector<std::pair<std::u16string, std::u16string>> pairs;
    };
    const Case cases[] = {
        {u" href=\"a b\"  Title = t ", {{u"href", u"a b"}, {u"Title", u"t"}}},
        {u"word href=x", {{u"word href", u"x"}}},
        {u"v=\"\\x41\\u4E2D\\101\\\\\\\"\" w=", {{u"v", u"A中A\\\""}, {u"w", u""}}},
        {u"a=1 b=\"open", {{u"a", u"1"}}},
        {u"a=1 b=\"line\nfeed\" c=2", {{u"a", u"1"}}},
        {u"a=1 a=2", {{u"a", u"1"}, {u"a", u"2"}}},
        {u"no pairs", {}},
    };
    for (const Case& c : cases) {
        CMTextArray names, values;
        const std::int64_t count =
            ParseHtmlAttributes(c.text, std::int64_t(std::u16string(c.text).size()), names, values);
        // Stops the test on a wrong count, because the loop below indexes the expected pairs with
        // it.
        ASSERT_EQ(count, std::int64_t(c.pairs.size()));
        for (std::int64_t i = 0; i < count; ++i) {
            EXPECT_EQ(std::u16string(names.GetAt(i)), c.pairs[i].first);
            EXPECT_EQ(std::u16string(values.GetAt(i)), c.pairs[i].second);
        }
    }
}

// Values starting with @ do not become a colour yet but the flag 0x1000000 plus a palette index of
// 16 bits: 70000 wraps to 4464. A bad one gives 0xFFFF00, while an unknown plain name gives black.
// In #ff8000 red comes first, but in the result it is the low byte, hence 0x0080FF.
TEST(HtmlMarkup, ColourValues) {
    struct Case {
        const char16_t* text;
        COLORREF colour;
    };
    const Case cases[] = {
        {u"", 0},
        {u"@3", 0x1000003},
        {u"@70000", 0x1000000 | (70000 & 0xFFFF)},
        {u"@-1", 0xFFFF00},
        {u"@TEXT_ERROR", 0x1000009},
        {u"@line_lowlight", 0x100000C},
        {u"@", 0xFFFF00},
        {u"@nothing", 0xFFFF00},
        {u"Navy", 0x800000},
        {u"#ff8000", 0x0080FF},
        {u"no such colour", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHtmlColour(c.text), c.colour);
    CHTMLViewColors colours;
    // The index turns into a real colour only here, with the view's colours at hand; a value
    // without the flag passes through unchanged.
    EXPECT_EQ(ResolveHtmlColour(0x1000009, colours), 0x2426EDu);
    EXPECT_EQ(ResolveHtmlColour(0x1000000 | 64, colours), 0u);
    EXPECT_EQ(ResolveHtmlColour(0x123456, colours), 0x123456u);
}

// Percentages are kept in thousandths and rounded, so 12.55% is 125.5 and becomes 126. The unit i
// counts font sizes, here 20 points, and pt is converted at 96 dots per inch: 10 * 96 / 72 = 13.3,
// so 13. Zero, negative and unreadable lengths all come out as no length.
TEST(HtmlMarkup, Lengths) {
    struct Case {
        const char16_t* text;
        std::int32_t kind;
        std::int64_t amount;
    };
    const Case cases[] = {
        {u"50%", CHTMLLength::kPerMille, 500}, {u"12.55%", CHTMLLength::kPerMille, 126},
        {u"0%", CHTMLLength::kNone, 0},        {u"2i", CHTMLLength::kPixels, 53},  // 96 x 2 x 20 / 72
        {u"0i", CHTMLLength::kNone, 0},        {u"10pt", CHTMLLength::kPixels, 13},
        {u"12px", CHTMLLength::kPixels, 12},   {u"40", CHTMLLength::kPixels, 40},
        {u"-3", CHTMLLength::kNone, 0},        {u"wide", CHTMLLength::kNone, 0},
        {u"", CHTMLLength::kNone, 0},
    };
    for (const Case& c : cases) {
        const CHTMLLength length = ParseHtmlLength(c.text, 20.0, 96);
        EXPECT_EQ(length.kind, c.kind) << std::u16string(c.text).size();
        EXPECT_EQ(length.amount, c.amount);
    }
}

// Sizes and lengths far outside any page stay within bounds, so that converting them to whole pixels
// is defined; the page still lays out.
TEST(HostileFiles, HugeFontSizesAndLengthsLayOut) {
    const char16_t* sources[] = {
        u"<p><font size=1e30>big</font></p>",
        u"<p><font size=-1e30>small</font></p>",
        u"<p><font size=*1e308><font size=*1e308>huge</font></font></p>",
        u"<p><font size=+1e308>plus</font><font size=/1e-300>over</font></p>",
        u"<p><t_div left=1e300%>d</t_div><hr><t_div left=99999999999999999999i>e</t_div></p>",
        u"<p><t_div left=9223372036854775807pt>f</t_div></p>",
    };
    LOGFONTW gui{};
    for (const char16_t* source : sources) {
        CHTMLViewDoc doc;
        BuildPage(doc, source, 400);
        ASSERT_TRUE(doc.IsBuilt());
        // Something must have been placed, or the checks in the loop below could pass without
        // looking at anything.
        ASSERT_FALSE(PlacedPieces(doc).empty()) << Utf16ToUtf8(source, std::char_traits<char16_t>::length(source));
        for (const auto& item : doc.GetItems()) {
            const double size = item->attrs.font.size;
            // The limits hold for the size stored in each item, so layout and painting both start
            // from a bounded number. Without them, 9 * 1e308 would already exceed the range of a
            // double.
            EXPECT_GE(size, kHtmlMinFontPoints);
            EXPECT_LE(size, kHtmlMaxFontPoints);
            LOGFONTW font{};
            MakeHtmlLogFont(item->attrs.font, gui, 96, font);
            // A negative height asks for a character height rather than a cell height. The largest
            // size gives 96 * kHtmlMaxFontPoints / 72 pixels, and the extra 1 leaves room for
            // rounding.
            EXPECT_LT(font.lfHeight, 0);
            EXPECT_GE(font.lfHeight, -static_cast<std::int32_t>(96 * kHtmlMaxFontPoints / 72 + 1));
            EXPECT_GE(item->blockLeft, 0);
            // A block's left edge is held to 2^21 = 2097152 pixels, which leaves ample room in 32
            // bits for adding widths and offsets.
            EXPECT_LE(item->blockLeft, std::int64_t{1} << 21);
        }
    }
}
