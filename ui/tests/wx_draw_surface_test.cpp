// Measuring and drawing through the wxDC surface, and the conversions at the toolkit's boundary.
#include "ui/wx_draw_surface.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ui/pango_layout_cache.h"
#include "ui/recording_surface.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

// Checks conversions between the program's texts, colours and fonts and the toolkit's, then
// measuring and drawing through the surface. The fixture owns a white bitmap of 200 by 60 pixels
// selected into a memory DC; tests draw through a surface on that DC and read the pixels back as
// an image. Where exact rendering matters, the same thing is drawn by the toolkit into a second
// bitmap and the two are compared byte by byte. The layout cache is lent to surfaces and outlives
// them, so repeated rounds show whether kept layouts still give the right result.
TEST(WxConvert, TextsAndColours) {
    const std::u16string texts[] = {u"", u"abc", u"中文 text", u"𠀀 pair", u"\U0001F600"};
    for (const std::u16string& text : texts) {
        const wxString wide = ToWxString(text.c_str(), std::int64_t(text.size()));
        EXPECT_EQ(FromWxString(wide), text);
    }
    // The length passed in counts UTF-16 units. The two units of this surrogate pair make one
    // character in the wxString.
    EXPECT_EQ(ToWxString(u"𠀀", 2).length(), 1u);
    // A high surrogate with no partner cannot be converted and comes back as the replacement
    // character, without swallowing the b after it. The closing 0 is needed because this call
    // passes no length.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(FromWxString(ToWxString(lone)), u"a\uFFFDb");
    EXPECT_EQ(ToWxString(nullptr, 5), wxString());

    // A COLORREF holds red in its lowest byte and blue in its third, so 0x0000FF is pure red, and
    // the channels 0x12, 0x34, 0x56 come back as 0x563412.
    const wxColour red = ToWxColour(0x0000FF);
    EXPECT_EQ(red.Red(), 255);
    EXPECT_EQ(red.Blue(), 0);
    EXPECT_EQ(FromWxColour(wxColour(0x12, 0x34, 0x56)), 0x563412u);
}

class WxDrawSurface : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_bitmap.Create(200, 60, 24);
        m_memory = std::make_unique<wxMemoryDC>(m_bitmap);
        // Set once and used by every later Clear, so tests can count on untouched pixels being
        // white.
        m_memory->SetBackground(*wxWHITE_BRUSH);
        m_memory->Clear();
    }
    wxImage Shot() {
        // The bitmap is taken out of the DC while it is read and put back afterwards, so that a
        // test can go on drawing after a shot.
        m_memory->SelectObject(wxNullBitmap);
        wxImage image = m_bitmap.ConvertToImage();
        m_memory->SelectObject(m_bitmap);
        return image;
    }
    wxDC& DC() { return *m_memory; }
    static std::tuple<int, int, int> Rgb(const wxImage& image, int x, int y) {
        return std::make_tuple(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    static LOGFONTW Font(std::int32_t height) {
        LOGFONTW font;
        // By the LOGFONT convention a negative height is the height of the characters, not of the
        // whole line cell.
        font.lfHeight = height;
        return font;
    }

    wxBitmap m_bitmap;  // empty until the toolkit runs
    std::unique_ptr<wxMemoryDC> m_memory;
};

TEST_F(WxDrawSurface, MeasuresWithRealFonts) {
    CWxDrawSurface surface(DC(), 96);
    surface.SelectFont(Font(-16));
    const std::u16string text = u"Fit 文字 𠀀𠀀𠀀 text";
    const auto n = std::int64_t(text.size());
    const UiSize whole = surface.MeasureText(text.c_str(), n);
    EXPECT_GT(whole.cx, 0);
    EXPECT_GT(surface.GetAscent(), 0);
    EXPECT_LT(surface.GetAscent(), whole.cy);
    // The exact width of the text must be enough for all of it; a fit that needed one pixel more
    // would cut texts that just fit.
    EXPECT_EQ(surface.FitText(text.c_str(), n, whole.cx), n);
    for (std::int32_t width : {0, 5, 30, 45, 60, 75, 90}) {
        const std::int64_t fit = surface.FitText(text.c_str(), n, width);
        // Every width in the list is less than the text needs. This stops the test on failure
        // because the last check below reads the character that starts at the cut.
        ASSERT_LT(fit, n);
        EXPECT_FALSE(fit > 0 && text[fit - 1] >= 0xD800 && text[fit - 1] < 0xDC00)
            << width;  // pairs stay whole
        EXPECT_LE(surface.MeasureText(text.c_str(), fit).cx, width);
        // Together with the line before, this pins the cut to the longest prefix that fits: adding
        // the next character, one unit or two, must go past the width.
        EXPECT_GT(surface.MeasureText(text.c_str(), fit + CharUnits(text.c_str() + fit, n - fit)).cx, width);
    }
    surface.SelectFont(Font(-32));
    EXPECT_GT(surface.MeasureText(text.c_str(), n).cx, whole.cx);
}

TEST_F(WxDrawSurface, Draws) {
    CWxDrawSurface surface(DC(), 96);
    surface.FillRect(UiRect{10, 10, 30, 30}, 0x0000FF);
    surface.FrameRect(UiRect{40, 10, 60, 30}, 0xFF0000);
    surface.DrawLine(UiPoint{70, 20}, UiPoint{90, 20}, 0x00FF00, 1);
    const BYTE pixels[] = {255, 0, 0, 0, 0, 255, 0, 0};  // blue, then green
    std::unique_ptr<CDeviceBitmap> bitmap = surface.CreateBitmap(pixels, 2, 1);
    ASSERT_NE(bitmap, nullptr);
    // Two source pixels are stretched over 40 columns, so blue covers 100 to 119 and green 120 to
    // 139. The checks at 105 and 135 keep away from the seam, where a smoothing stretch could mix
    // the two.
    EXPECT_TRUE(surface.DrawBitmap(*bitmap, UiRect{100, 10, 140, 30}));
    surface.SetClipRect(UiRect{150, 10, 160, 20});
    // The fill reaches from 140 to 200, but the clip lets through only 150 to 160. So 155 turns
    // black while 145, inside the fill and outside the clip, stays white.
    surface.FillRect(UiRect{140, 0, 200, 60}, 0);
    surface.ResetClip();
    CRecordingSurface other;
    // A bitmap made by another kind of surface must be refused with false, not drawn or taken for
    // one of this surface's own.
    std::unique_ptr<CDeviceBitmap> foreign = other.CreateBitmap(pixels, 2, 1);
    EXPECT_FALSE(surface.DrawBitmap(*foreign, UiRect{0, 0, 2, 1}));

    const wxImage image = Shot();
    const auto rgb = [&](int x, int y) { return Rgb(image, x, y); };
    EXPECT_EQ(rgb(20, 20), std::make_tuple(255, 0, 0));
    // Column 40 is the frame's left edge; the white pixel checked at 50 shows that the inside was
    // not filled.
    EXPECT_EQ(rgb(40, 20), std::make_tuple(0, 0, 255));
    EXPECT_EQ(rgb(50, 20), std::make_tuple(255, 255, 255));
    EXPECT_EQ(rgb(80, 20), std::make_tuple(0, 255, 0));
    EXPECT_EQ(rgb(105, 20), std::make_tuple(0, 0, 255));
    EXPECT_EQ(rgb(135, 20), std::make_tuple(0, 255, 0));
    EXPECT_EQ(rgb(155, 15), std::make_tuple(0, 0, 0));
    EXPECT_EQ(rgb(145, 15), std::make_tuple(255, 255, 255));
}

// Each clip replaces the one before (never narrows it) and a reset lifts it, however the calls follow
// each other; a line and a fill take their own colours whatever pen or brush the device had, also one
// set on the device behind the surface's back.
TEST_F(WxDrawSurface, ClipsAndColoursFollowEachCall) {
    const COLORREF black = 0, red = 0x0000FF, blue = 0xFF0000;
    struct Step {
        const char* name;
        std::function<void(CWxDrawSurface&)> draw;
        // For two clips in a row this is the second rectangle whole. If clips were intersected,
        // the disjoint pair would leave nothing, and 10..40 with 20..60 would leave just 20..40.
        UiRect filled;  // what the step's red fill covers (inside 0..200 x 0..60)
    };
    const Step steps[] = {
        {"one clip", [](CWxDrawSurface& s) { s.SetClipRect(UiRect{10, 10, 40, 40}); }, UiRect{10, 10, 40, 40}},
        {"a clip replaced by a disjoint one",
         [](CWxDrawSurface& s) {
             s.SetClipRect(UiRect{10, 10, 40, 40});
             s.SetClipRect(UiRect{100, 10, 140, 40});
         },
         UiRect{100, 10, 140, 40}},
        {"reset, then a clip",
         [](CWxDrawSurface& s) {
             s.SetClipRect(UiRect{10, 10, 40, 40});
             s.ResetClip();
             s.SetClipRect(UiRect{50, 20, 90, 50});
         },
         UiRect{50, 20, 90, 50}},
        {"reset twice, then two clips",
         [](CWxDrawSurface& s) {
             s.ResetClip();
             s.ResetClip();
             s.SetClipRect(UiRect{10, 10, 40, 40});
             s.SetClipRect(UiRect{20, 20, 60, 50});
         },
         UiRect{20, 20, 60, 50}},
        {"a clip, then reset", [](CWxDrawSurface& s) {
             s.SetClipRect(UiRect{10, 10, 40, 40});
             s.ResetClip();
         },
         UiRect{0, 0, 200, 60}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        DC().Clear();
        {
            // The surface ends with this block, before the bitmap is taken from the DC to be read,
            // and the next step starts with a new surface on the same DC.
            CWxDrawSurface surface(DC(), 96);
            step.draw(surface);
            // The fill covers the whole bitmap, so the clip left by the step is the one thing that
            // can limit it.
            surface.FillRect(UiRect{0, 0, 200, 60}, red);
        }
        const wxImage image = Shot();
        // Sampling every third pixel gives 67 by 20 points per step. An edge that is off by one or
        // two pixels can fall between the samples.
        for (int y = 0; y < 60; y += 3)
            for (int x = 0; x < 200; x += 3) {
                const bool inside = x >= step.filled.left && x < step.filled.right && y >= step.filled.top &&
                                    y < step.filled.bottom;
                // White and red both have 255 in the red channel, so green and blue carry the
                // difference.
                const int other = inside ? 0 : 255;  // red inside, white outside
                ASSERT_EQ(Rgb(image, x, y), std::make_tuple(255, other, other)) << x << "," << y;
            }
    }

    DC().Clear();
    {
        CWxDrawSurface surface(DC(), 96);
        surface.DrawLine(UiPoint{10, 5}, UiPoint{190, 5}, blue, 1);
        // Drawn between two blue lines: the fill must not take its colour from the line before it,
        // nor the second line from the fill.
        surface.FillRect(UiRect{10, 10, 190, 20}, red);
        surface.DrawLine(UiPoint{10, 25}, UiPoint{190, 25}, blue, 1);
        // Green goes onto the DC directly, so a surface that remembered its last pen and skipped
        // setting an equal one would now draw the blue line in green.
        surface.GetDC().SetPen(*wxGREEN_PEN);
        surface.GetDC().SetBrush(*wxGREEN_BRUSH);
        surface.DrawLine(UiPoint{10, 30}, UiPoint{190, 30}, blue, 1);
        surface.FillRect(UiRect{10, 40, 190, 50}, black);
    }
    const wxImage image = Shot();
    const auto rgb = [&](int x, int y) { return Rgb(image, x, y); };
    EXPECT_EQ(rgb(100, 5), std::make_tuple(0, 0, 255));
    EXPECT_EQ(rgb(100, 15), std::make_tuple(255, 0, 0));
    EXPECT_EQ(rgb(100, 25), std::make_tuple(0, 0, 255));
    EXPECT_EQ(rgb(100, 30), std::make_tuple(0, 0, 255));
    EXPECT_EQ(rgb(100, 45), std::make_tuple(0, 0, 0));
    EXPECT_EQ(rgb(100, 40), std::make_tuple(0, 0, 0));  // no green outline around the fill
}

TEST_F(WxDrawSurface, FontRecordsAndToolkitFonts) {
    // The height of -20 at 96 dots per inch is 20 * 72 / 96 = 15 points, a whole number, so the
    // way to a toolkit font and back loses nothing to rounding.
    LOGFONTW record = Font(-20);
    record.lfWeight = kFontWeightBold;
    record.lfItalic = 1;
    record.lfUnderline = 1;
    SetLogFontFace(record, u"Noto Sans CJK SC");
    const wxFont font = MakeWxFont(record, 96);
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(font.GetUnderlined());
    EXPECT_EQ(font.GetFaceName(), "Noto Sans CJK SC");
    LOGFONTW back;
    WxFontToLogFont(font, 96, back);
    EXPECT_EQ(std::u16string(back.lfFaceName), u"Noto Sans CJK SC");
    EXPECT_EQ(back.lfWeight, kFontWeightBold);
    EXPECT_EQ(back.lfHeight, -20);

    LOGFONTW gui;
    CWxDrawSurface(DC(), 96).GetDefaultGuiFont(gui);
    // Which font the desktop uses is not fixed, so the test asks just for a face name and a height
    // in the negative, character-height form.
    EXPECT_NE(gui.lfFaceName[0], 0);
    EXPECT_LT(gui.lfHeight, 0);
}

// Texts drawn from kept layouts must be the pixels the toolkit's own text drawing gives, on the first
// draw and when drawn again from the cache: in several fonts (the same text in two of them, so a layout
// kept for one font is never drawn in another), colours, underlined, and right-aligned.
TEST_F(WxDrawSurface, KeptTextLayoutsDrawAsTheToolkit) {
    struct Case {
        std::int32_t height;
        const char16_t* face;
        bool bold, underlined, rightAligned;
        const char16_t* text;
        COLORREF colour;
    };
    const Case cases[] = {
        {-15, u"Noto Sans Mono CJK SC", false, false, false, u"如果 (计数 > 10)", 0x000000},
        {-15, u"Noto Sans Mono CJK SC", true, false, false, u"如果 (计数 > 10)", 0x0000FF},
        {-20, u"Noto Sans Mono CJK SC", false, false, false, u"如果 (计数 > 10)", 0x008000},
        {-15, u"Noto Serif CJK SC", false, true, false, u"link 𠀀 text", 0xFF0000},
        {-15, u"Noto Sans Mono CJK SC", false, false, true, u"50123", 0x808080},
        {-15, u"Noto Sans Mono CJK SC", false, false, true, u"7", 0x808080},
    };
    CPangoLayoutCache cache;
    wxBitmap expectedBitmap(200, 60, 24);
    // The first round has to lay the texts out and fills the cache; the second draws the same
    // cases again with the layouts already there. Both are held to the same reference pixels.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", case " << &c - cases);
            LOGFONTW record = Font(c.height);
            record.lfWeight = c.bold ? kFontWeightBold : kFontWeightNormal;
            record.lfUnderline = c.underlined ? 1 : 0;
            SetLogFontFace(record, c.face);
            const std::int64_t n = std::int64_t(std::char_traits<char16_t>::length(c.text));
            const UiRect rect{10, 12, 190, 50};

            wxMemoryDC expectedDC(expectedBitmap);
            expectedDC.SetBackground(*wxWHITE_BRUSH);
            expectedDC.Clear();
            expectedDC.SetFont(MakeWxFont(record, 96));
            // The reference text goes through the DC's graphics context, with the font and colour
            // set there, so the comparison is with the toolkit's own text path.
            wxGraphicsContext* context = expectedDC.GetGraphicsContext();
            ASSERT_NE(context, nullptr);
            context->SetFont(expectedDC.GetFont(), ToWxColour(c.colour));
            const wxString text = ToWxString(c.text, n);
            const wxCoord width = expectedDC.GetTextExtent(text).x;
            // Right-aligned text starts at the right edge less its measured width, the place where
            // DrawTextRightEllipsis must put a text that fits.
            context->DrawText(text, c.rightAligned ? rect.right - width : rect.left, rect.top);
            expectedDC.SelectObject(wxNullBitmap);
            const wxImage expected = expectedBitmap.ConvertToImage();

            DC().Clear();
            const std::size_t keptBefore = cache.GetSize();
            {
                CWxDrawSurface surface(DC(), 96);
                // The cache belongs to the test and must live longer than the surface, which is
                // made anew for every case. That is how layouts from the first round reach the
                // second.
                surface.KeepLayoutsIn(cache);
                surface.SelectFont(record);
                if (c.rightAligned)
                    surface.DrawTextRightEllipsis(rect, c.text, n, c.colour);
                else
                    surface.DrawText(rect, c.text, n, c.colour);
            }
            // In the first round each case brings a new pair of font and text, so the cache must
            // grow while it has room. Without this check a surface that ignored the cache would
            // still pass the pixel comparison.
            if (round == 0 && keptBefore < CPangoLayoutCache::kCapacity) {
                EXPECT_GT(cache.GetSize(), keptBefore);  // drawn through the cache
            }
            const wxImage drawn = Shot();
            const std::size_t bytes = std::size_t(expected.GetWidth()) * expected.GetHeight() * 3;
            // Guards the comparison that follows: if the reference had stayed all white, say
            // because the text was not drawn, two blank pictures would count as equal. The image
            // holds three bytes per pixel, 200 * 60 * 3 = 36000 in all.
            EXPECT_NE(std::count(expected.GetData(), expected.GetData() + bytes, 255), std::ptrdiff_t(bytes));
            EXPECT_TRUE(std::equal(expected.GetData(), expected.GetData() + bytes, drawn.GetData()));
        }
}

// The cache keeps one layout per font and text, at most its capacity, and drops them all when the
// target's font options change (the glyphs would be shaped differently).
TEST_F(WxDrawSurface, LayoutCacheKeepsAndDropsLayouts) {
    CPangoLayoutCache cache;
    // Nothing is drawn on this small image; its context is there to give the cache a target with
    // font options.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(image);
    cache.Attach(cr);
    const int mono = cache.FontId(MakeWxFont(Font(-15), 96));
    LOGFONTW larger = Font(-20);
    const int other = cache.FontId(MakeWxFont(larger, 96));
    EXPECT_NE(mono, other);
    // The font is built anew here, so the id must follow from what the font is, not from which
    // object is passed.
    EXPECT_EQ(cache.FontId(MakeWxFont(Font(-15), 96)), mono);
    PangoLayout* kept = cache.Get(mono, u"abc", 3);
    // The layouts are compared by address: another font or another text must give another object,
    // while the same pair asked again must give the very same one.
    EXPECT_NE(cache.Get(other, u"abc", 3), kept);
    EXPECT_NE(cache.Get(mono, u"abcd", 3 + 1), kept);
    EXPECT_EQ(cache.Get(mono, u"abc", 3), kept);
    EXPECT_GT(CPangoLayoutCache::PixelWidth(kept), 0);
    cache.Attach(cr);  // the same options keep what is kept
    // The three are "abc" in each of the two fonts and "abcd" in the first; the repeated request
    // added nothing.
    EXPECT_EQ(cache.GetSize(), 3u);

    // Filling it: the text drawn most recently stays, the size stops at the capacity.
    for (std::size_t i = 0; i < CPangoLayoutCache::kCapacity; ++i) {
        const std::u16string text = u"t" + FromWxString(wxString::Format("%zu", i));
        cache.Get(mono, text.c_str(), std::int64_t(text.size()));
        // Asking again every hundred texts keeps "abc" among the recently used, so it must survive
        // while older layouts go. The equal address shows that it was kept and not laid out a
        // second time.
        if (i % 100 == 0) {
            EXPECT_EQ(cache.Get(mono, u"abc", 3), kept);
        }
    }
    EXPECT_EQ(cache.GetSize(), CPangoLayoutCache::kCapacity);

    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    // Cairo copies the options into the context, so the test's own object can be freed right away.
    cairo_font_options_destroy(options);
    // The cache notices the change when it is attached, not when the options are set. Layout
    // pointers taken earlier, such as kept, must not be used from here on.
    cache.Attach(cr);
    EXPECT_EQ(cache.GetSize(), 0u);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
}

// Lines stroked straight on the cairo context must be the pixels of the toolkit's own line drawing:
// odd and even widths (odd ones sit half a pixel in), every direction, a scaled device (which the
// toolkit draws), a clip, and a
// line after a dotted one (whose dashes must not carry over).
TEST_F(WxDrawSurface, LinesDrawAsTheToolkit) {
    struct Case {
        const char* name;
        UiPoint from, to;
        std::int32_t width;
        COLORREF colour;
        // Applied to the DC before drawing, so the points and the width are in logical units: at
        // scale 2 the line from 5 to 90 covers about 10 to 180 on the bitmap.
        double scale;
        bool clipped, afterDotted;
    };
    const Case cases[] = {
        {"horizontal", {10, 20}, {190, 20}, 1, 0x0000FF, 1, false, false},
        {"vertical", {50, 5}, {50, 55}, 1, 0x808080, 1, false, false},
        {"diagonal", {10, 5}, {120, 55}, 1, 0x00A000, 1, false, false},
        {"backwards", {180, 50}, {20, 10}, 1, 0x123456, 1, false, false},
        {"two wide", {10, 30}, {190, 30}, 2, 0xFF0000, 1, false, false},
        {"three wide", {30, 5}, {30, 55}, 3, 0x00FFFF, 1, false, false},
        {"one point", {60, 30}, {60, 30}, 1, 0x000000, 1, false, false},
        {"scaled", {5, 10}, {90, 10}, 1, 0x0000FF, 2, false, false},
        {"scaled, two wide", {5, 5}, {5, 25}, 2, 0x0000FF, 1.5, false, false},
        {"clipped", {10, 20}, {190, 40}, 1, 0xFF00FF, 1, true, false},
        {"after a dotted line", {10, 40}, {190, 40}, 1, 0x000080, 1, false, true},
    };
    const UiRect clip{40, 0, 120, 60};
    const UiPoint dottedFrom{10, 45}, dottedTo{190, 45};
    wxBitmap expectedBitmap(200, 60, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxMemoryDC expectedDC(expectedBitmap);
        expectedDC.SetBackground(*wxWHITE_BRUSH);
        expectedDC.Clear();
        expectedDC.SetUserScale(c.scale, c.scale);
        // The toolkit takes a corner and a size here, so 40..120 becomes x 40 and width 80, while
        // the surface below is given the rectangle's edges.
        if (c.clipped) expectedDC.SetClippingRegion(clip.left, clip.top, clip.Width(), clip.Height());
        if (c.afterDotted) {
            // The dotted line goes into the reference too, since it shows in both pictures. A dash
            // pattern that stayed set would show up as gaps in the solid line five pixels above
            // it.
            expectedDC.SetPen(wxPen(ToWxColour(c.colour), 1, wxPENSTYLE_DOT));
            expectedDC.DrawLine(dottedFrom.x, dottedFrom.y, dottedTo.x, dottedTo.y);
        }
        expectedDC.SetPen(wxPen(ToWxColour(c.colour), c.width));
        expectedDC.DrawLine(c.from.x, c.from.y, c.to.x, c.to.y);
        expectedDC.SelectObject(wxNullBitmap);
        const wxImage expected = expectedBitmap.ConvertToImage();

        // Cleared at scale 1 and scaled afterwards, the same state in which the reference picture
        // gets its line.
        DC().SetUserScale(1, 1);
        DC().Clear();
        DC().SetUserScale(c.scale, c.scale);
        {
            CWxDrawSurface surface(DC(), 96);
            if (c.clipped) surface.SetClipRect(clip);
            if (c.afterDotted) surface.DrawDottedLine(dottedFrom, dottedTo, c.colour);
            surface.DrawLine(c.from, c.to, c.colour, c.width);
            // Lifts the clip before the surface goes, so that it cannot hold back the clearing or
            // drawing of the next case on the same DC.
            surface.ResetClip();
        }
        DC().SetUserScale(1, 1);
        const wxImage drawn = Shot();
        const std::size_t bytes = std::size_t(expected.GetWidth()) * expected.GetHeight() * 3;
        // A blank reference would match a surface that drew nothing, so at least one byte must
        // differ from white.
        EXPECT_NE(std::count(expected.GetData(), expected.GetData() + bytes, 255), std::ptrdiff_t(bytes));
        EXPECT_TRUE(std::equal(expected.GetData(), expected.GetData() + bytes, drawn.GetData()));
    }
}

// A mask glyph's black pixels take the colour of each call and its white ones leave the surface as it
// was, whatever part of the mask and colour were drawn before, by this surface or an earlier one.
TEST_F(WxDrawSurface, MaskGlyphsTakeTheirPartAndColour) {
    constexpr std::int32_t kWidth = 8, kHeight = 4;
    // The left and right halves differ in the second and third rows, so drawing the wrong part of
    // the mask is noticed and not just a wrong colour.
    const char* const rows[kHeight] = {"#..##..#", ".#..#.#.", "..#.##..", "#...#..#"};
    std::vector<BYTE> pixels;
    for (const char* row : rows)
        for (int x = 0; x < kWidth; ++x) {
            const BYTE level = row[x] == '#' ? 0 : 255;
            // The bytes are in the order blue, green, red and an unused fourth. All three channels
            // are equal, so a pixel is plain black where the pattern has ink and plain white
            // elsewhere.
            pixels.insert(pixels.end(), {level, level, level, 0});
        }
    struct Draw {
        std::int32_t sourceX, width, left;
        COLORREF colour;
    };
    // Changes one thing at a time: the other half in the same red, the first half in blue, the
    // whole width in green, then the first half in red again. A tinted copy kept for an earlier
    // draw would show here if it were reused for the wrong part or colour.
    const Draw draws[] = {
        {0, 4, 10, 0x0000FF}, {4, 4, 30, 0x0000FF}, {0, 4, 50, 0xFF0000},
        {0, 8, 70, 0x00A000}, {0, 4, 90, 0x0000FF},
    };
    const std::int32_t top = 20;
    // Made by the first round's surface and kept for the second, so the second round draws with a
    // mask that has already been used by a surface that is gone.
    std::unique_ptr<CDeviceBitmap> mask;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        DC().Clear();
        {
            CWxDrawSurface surface(DC(), 96);
            if (!mask) mask = surface.CreateBitmap(pixels.data(), kWidth, kHeight);
            ASSERT_NE(mask, nullptr);
            for (const Draw& d : draws)
                surface.DrawMaskGlyph(*mask, d.sourceX, UiRect{d.left, top, d.left + d.width, top + kHeight},
                                      d.colour);
        }
        const wxImage image = Shot();
        for (const Draw& d : draws)
            for (int y = 0; y < kHeight; ++y)
                for (int x = -1; x <= d.width; ++x) {
                    // Columns -1 and width lie just outside the glyph and must stay white, which
                    // catches ink spilling over the sides. The range is tested first so that the
                    // row is never read out of bounds there.
                    const bool inked = x >= 0 && x < d.width && rows[y][d.sourceX + x] == '#';
                    const wxColour ink = inked ? ToWxColour(d.colour) : *wxWHITE;
                    const auto want = std::make_tuple(int(ink.Red()), int(ink.Green()), int(ink.Blue()));
                    ASSERT_EQ(Rgb(image, d.left + x, top + y), want)
                        << "at " << d.left << ": " << x << "," << y;
                }
    }
}

// Texts measured through a lent layout cache must measure as the toolkit measures them, font after
// font (one measuring layout per font, never one left in another font), and measuring keeps no layouts
// (only the probe each font is checked with).
TEST_F(WxDrawSurface, MeasuresThroughLayoutsAsTheToolkit) {
    // The height of -15 comes back after -20, and the second round repeats the whole list, so a
    // measuring layout left in the font used before would give wrong sizes.
    const std::int32_t heights[] = {-15, -20, -15};
    const std::u16string texts[] = {u"x", u"字", u"𠀀", u"如果 (计数 > 10)", u"\t", u"Wg"};
    CPangoLayoutCache cache;
    CWxDrawSurface surface(DC(), 96);
    // Lent before a font is selected, so that every measurement below can go through the cache.
    surface.KeepLayoutsIn(cache);
    std::size_t probes = 0;
    for (int round = 0; round < 2; ++round) {
        for (std::int32_t height : heights) {
            surface.SelectFont(Font(height));
            for (const std::u16string& text : texts) {
                SCOPED_TRACE(testing::Message() << "height " << height << ", text " << &text - texts);
                const auto n = std::int64_t(text.size());
                wxCoord width = 0, tall = 0;
                // Asks the toolkit on the same DC, whose current font is the one the surface has
                // just selected. This makes the widths and heights directly comparable.
                DC().GetTextExtent(ToWxString(text.c_str(), n), &width, &tall);
                const UiSize measured = surface.MeasureText(text.c_str(), n);
                EXPECT_GT(measured.cx, 0);
                EXPECT_EQ(measured.cx, width);
                EXPECT_EQ(measured.cy, tall);
            }
            // Measured through the cache: the font was checked against the toolkit and agrees.
            EXPECT_EQ(cache.MatchesToolkit(cache.FontId(DC().GetFont()), CAIRO_SURFACE_TYPE_IMAGE), true);
        }
        // By the end of the first round each font has been checked once. The second round uses the
        // same fonts and texts, so any growth after this point means that measuring left layouts
        // behind.
        if (round == 0) probes = cache.GetSize();
    }
    EXPECT_EQ(cache.GetSize(), probes);
}
