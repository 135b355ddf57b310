// Painting and measuring image list entries with the recording surface and fixed-width metrics: the
// colours of each row state, the image and text rectangles, the focus frame, heights and widths.
#include "ui/image_list_paint.h"

#include <gtest/gtest.h>

#include <optional>

#include "ui/recording_surface.h"

namespace {

// Records the two drawing steps and draws the text as the list box does by default.
class RecordingPainter : public IImageListEntryPainter {
public:
    // Only notes the arguments and draws nothing, so the surface holds no trace of the image.
    void DrawItemImage(std::int64_t index, IDrawSurface&, const UiRect&, const UiRect& rect,
                       std::int64_t imageIndex, bool grey, bool selected) override {
        image = rect;
        imageCall = {index, imageIndex, grey, selected};
    }
    // The mark colour and value are only recorded. The text itself is drawn, so that the surface
    // has a text draw whose colour and position can be checked.
    void DrawItemText(IDrawSurface& surface, const WCHAR* text, const UiRect& rect, COLORREF textColour,
                      COLORREF markColour, std::int64_t value) override {
        textRect = rect;
        mark = markColour;
        textValue = value;
        DrawImageListText(surface, text, rect, textColour);
    }

    struct ImageCall {
        std::int64_t index, imageIndex;
        bool grey, selected;
    };
    // Empty optionals tell a step that was never called from one called with an empty rectangle.
    std::optional<UiRect> image;
    std::optional<ImageCall> imageCall;
    std::optional<UiRect> textRect;
    COLORREF mark = 0;
    std::int64_t textValue = 0;
};

// The arguments are the text, grey, selection background and normal background colours, in that
// order.
const ImageListColours kColours = MakeImageListColours(0x000010, 0x808080, 0xC06000, 0xFFFFFF);

// Returns the first draw of the kind, or null. The pointer refers to the surface's own list and
// must not be used after ClearDraws.
const CRecordedDraw* FindDraw(const CRecordingSurface& surface, CRecordedDraw::Kind kind) {
    for (const CRecordedDraw& d : surface.GetDraws())
        if (d.kind == kind) return &d;
    return nullptr;
}

}  // namespace

TEST(ImageListPaint, ColoursComeFromTheSystemColoursWithTheSelectionInverted) {
    EXPECT_EQ(kColours.text, 0x000010u);
    EXPECT_EQ(kColours.grey, 0x808080u);
    // The selected text is the inverted text colour, 0xFFFFFF - 0x000010 = 0xFFFFEF. The mark is
    // the inverted selection background, 0xFFFFFF - 0xC06000 = 0x3F9FFF, whether the row is
    // selected or not.
    EXPECT_EQ(kColours.selectedText, 0xFFFFEFu);
    EXPECT_EQ(kColours.mark, 0x3F9FFFu);
    EXPECT_EQ(kColours.selectedMark, 0x3F9FFFu);
    EXPECT_EQ(kColours.back, 0xFFFFFFu);
    EXPECT_EQ(kColours.selectedBack, 0xC06000u);
}

TEST(ImageListPaint, EachRowStateHasItsColoursAndFocusFrame) {
    CImageListEntries entries;
    entries.AddItem(u"plain", 0, 5);
    entries.AddItem(u"grey", 0, 6);
    entries.SetItemEnabled(1, false);
    const UiRect row{0, 20, 100, 40};
    // The state lists selected, disabled and focused. Grey outranks selection: a grey entry or a
    // disabled list keeps the normal background, uses grey for text and mark, and gets no focus
    // frame.
    const struct {
        const char* name;
        std::int64_t index;
        ImageListRowState state;
        bool textOnly;
        COLORREF back, text, mark;
        bool frame;
    } cases[] = {
        {"normal", 0, {}, false, kColours.back, kColours.text, kColours.mark, false},
        {"selected",
         0,
         {true, false, false},
         false,
         kColours.selectedBack,
         kColours.selectedText,
         kColours.selectedMark,
         false},
        {"selected grey entry",
         1,
         {true, false, false},
         false,
         kColours.back,
         kColours.grey,
         kColours.grey,
         false},
        {"disabled list", 0, {true, true, true}, false, kColours.back, kColours.grey, kColours.grey, false},
        {"focus",
         0,
         {true, false, true},
         false,
         kColours.selectedBack,
         kColours.selectedText,
         kColours.selectedMark,
         true},
        {"focus on grey entry",
         1,
         {false, false, true},
         false,
         kColours.back,
         kColours.grey,
         kColours.grey,
         false},
        {"focus on text only",
         0,
         {false, false, true},
         true,
         kColours.back,
         kColours.text,
         kColours.mark,
         true},
    };
    for (const auto& c : cases) {
        // A new surface and painter for each case, so that FindDraw and the optionals cannot pick
        // up an earlier row.
        CRecordingSurface surface;
        RecordingPainter painter;
        ImageListLook look{kColours, true, {16, 16}};
        look.focusOnTextOnly = c.textOnly;
        DrawImageListEntry(surface, entries, c.index, row, c.state, look, painter);
        const CRecordedDraw* fill = FindDraw(surface, CRecordedDraw::Kind::Fill);
        const CRecordedDraw* text = FindDraw(surface, CRecordedDraw::Kind::Text);
        const CRecordedDraw* frame = FindDraw(surface, CRecordedDraw::Kind::Frame);
        ASSERT_TRUE(fill && text) << c.name;
        EXPECT_EQ(fill->rect, row) << c.name;
        EXPECT_EQ(fill->colour, c.back) << c.name;
        EXPECT_EQ(text->colour, c.text) << c.name;
        EXPECT_EQ(painter.mark, c.mark) << c.name;
        // The values 5 and 6 were given to the two entries on adding, so this shows that the
        // painter got the value of the right entry.
        EXPECT_EQ(painter.textValue, c.index == 0 ? 5 : 6) << c.name;
        EXPECT_EQ(frame != nullptr, c.frame) << c.name;
        if (frame) {
            // With focus on the text only, the frame starts where the text does: 0 + 5 + 16 + 5 =
            // 26. Otherwise it surrounds the whole row.
            EXPECT_EQ(frame->rect, c.textOnly ? (UiRect{26, 20, 100, 40}) : row) << c.name;
            EXPECT_EQ(frame->colour, c.text) << c.name;
        }
        ASSERT_TRUE(painter.imageCall) << c.name;
        EXPECT_EQ(painter.imageCall->grey, c.text == kColours.grey) << c.name;
        // The selected flag is passed on as given, even where the row is painted grey without the
        // selection background.
        EXPECT_EQ(painter.imageCall->selected, c.state.selected) << c.name;
    }
}

TEST(ImageListPaint, ImageAndTextRectangles) {
    CImageListEntries entries;
    entries.AddItem(u"with image", 3, 0);
    entries.AddItem(u"no image", -1, 0);
    entries.AddItem(u"", 0, 0);
    const UiRect row{10, 20, 200, 44};
    ImageListLook look{kColours, true, {16, 16}};

    CRecordingSurface surface;
    RecordingPainter painter;
    DrawImageListEntry(surface, entries, 0, row, {}, look, painter);
    ASSERT_TRUE(painter.image && painter.imageCall);
    EXPECT_EQ(*painter.image, (UiRect{15, 24, 31, 40}));  // left + 5, centred: (20 + 44 - 16) / 2
    EXPECT_EQ(painter.imageCall->imageIndex, 3);
    EXPECT_EQ(painter.textRect->left, 36);  // 5 right of the image
    const CRecordedDraw* text = FindDraw(surface, CRecordedDraw::Kind::Text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, u"with image");
    EXPECT_EQ(text->rect.top, 20 + (24 - 15) / 2);  // one line of 15 pixels, vertically centred

    // A negative image index, or a list without images: no image, the text at the row's left.
    for (const bool images : {true, false}) {
        RecordingPainter other;
        look.images = images;
        // Without images, entry 0 is used although it has image index 3, so it is the look that
        // suppresses the image here and not the entry.
        DrawImageListEntry(surface, entries, images ? 1 : 0, row, {}, look, other);
        EXPECT_FALSE(other.image) << images;
        EXPECT_EQ(other.textRect->left, 10) << images;
    }

    // An empty text draws no text; an index without a block draws nothing.
    look.images = true;
    // Drops the earlier draws, so that the last check sees only those of the index without an
    // entry.
    surface.ClearDraws();
    RecordingPainter empty;
    DrawImageListEntry(surface, entries, 2, row, {}, look, empty);
    EXPECT_TRUE(empty.image);
    EXPECT_FALSE(empty.textRect);
    surface.ClearDraws();
    // The painter still holds the previous row's image, so only the surface is checked. Not even
    // the background may be filled.
    DrawImageListEntry(surface, entries, 7, row, {}, look, empty);
    EXPECT_TRUE(surface.GetDraws().empty());
}

TEST(ImageListPaint, HeightsAndIdealWidth) {
    CRecordingSurface metrics;  // the default font: 6 pixels a character, lines of 15
    LOGFONTW font;
    metrics.GetDefaultGuiFont(font);
    // The font has to be selected before anything is measured, since heights and widths are taken
    // from the surface's current font.
    metrics.SelectFont(font);
    CImageListEntries entries;
    entries.AddItem(u"ab", 0, 0);
    entries.AddItem(u"abcdefghij", 0, 0);
    entries.AddItem(u"", 0, 0);

    // The height is the larger of text line and image plus the extra: 20 for an image 20 high, and
    // 15 + 2 = 17 when the image is only 10 high. The width starts from the longest text, 10 * 6 =
    // 60, and adds the 2 passed in on both sides, the 17 passed in and a fixed 6, making 87.
    // Images add their 16 and 5 on either side, making 113.
    const struct {
        bool images;
        UiSize imageSize;
        std::int32_t extra;
        std::int32_t height;
        std::int32_t width;
    } cases[] = {
        {false, {}, 0, 15, 60 + 2 * 2 + 17 + 6},
        {false, {}, 3, 18, 60 + 2 * 2 + 17 + 6},
        {true, {16, 20}, 0, 20, 60 + 16 + 10 + 2 * 2 + 17 + 6},
        {true, {16, 10}, 2, 17, 60 + 16 + 10 + 2 * 2 + 17 + 6},
    };
    for (const auto& c : cases) {
        const ImageListLook look{kColours, c.images, c.imageSize};
        EXPECT_EQ(MeasureImageListEntry(metrics, u"ab", look, c.extra), c.height) << c.imageSize.cy;
        // The extra height is not passed here, so cases that differ only in it expect the same
        // width.
        EXPECT_EQ(GetImageListIdealWidth(metrics, entries, look, 2, 17), c.width) << c.imageSize.cy;
    }
}
