// Painting and measuring the entries of the image list box through the drawing interface: the
// colours of a row's state, the image and text rectangles, the focus frame, row heights and the width
// that shows every entry.
#pragma once

#include <cstdint>

#include "ui/draw_surface.h"
#include "ui/image_list_entries.h"

struct ImageListColours {
    COLORREF text;
    COLORREF grey;
    COLORREF selectedText;
    COLORREF mark;
    COLORREF selectedMark;
    COLORREF back;
    COLORREF selectedBack;
};
// The colours of a list from the system's window text, grey text, highlight and window colours: the
// selected text is the text inverted, both marks the highlight inverted.
ImageListColours MakeImageListColours(COLORREF windowText, COLORREF greyText, COLORREF highlight,
                                      COLORREF window);

// The two drawing steps a list box may replace.
class IImageListEntryPainter {
public:
    virtual void DrawItemImage(std::int64_t index, IDrawSurface& surface, const UiRect& row,
                               const UiRect& image, std::int64_t imageIndex, bool grey, bool selected) = 0;
    // value is the entry's value, or -1 when there is none.
    virtual void DrawItemText(IDrawSurface& surface, const WCHAR* text, const UiRect& rect,
                              COLORREF textColour, COLORREF markColour, std::int64_t value) = 0;

protected:
    ~IImageListEntryPainter() = default;
};

struct ImageListRowState {
    bool selected = false;
    bool disabled = false;
    bool focus = false;
};

// How a list draws its rows: its colours, its image size (images: the list has an image list) and
// whether the focus frame surrounds the text only.
struct ImageListLook {
    ImageListColours colours;
    bool images = false;
    UiSize imageSize;
    bool focusOnTextOnly = false;
};

// Draws entry index into row (in the selected font): background, image, text and focus frame. An
// index without a block draws nothing.
void DrawImageListEntry(IDrawSurface& surface, const CImageListEntries& entries, std::int64_t index,
                        const UiRect& row, ImageListRowState state, const ImageListLook& look,
                        IImageListEntryPainter& painter);
// The default text step: one line, vertically centred, no prefix characters.
void DrawImageListText(IDrawSurface& surface, const WCHAR* text, const UiRect& rect, COLORREF colour);

// The height of an entry: its text's height in the selected font, at least the image height when the
// list has images, plus extra.
std::int32_t MeasureImageListEntry(ITextMetrics& metrics, const WCHAR* text, const ImageListLook& look,
                                   std::int32_t extraHeight);
// The widest text in the selected font, plus the image width and 10 with images, twice the edge, the
// vertical scroll bar and 6.
std::int32_t GetImageListIdealWidth(ITextMetrics& metrics, const CImageListEntries& entries,
                                    const ImageListLook& look, std::int32_t edge, std::int32_t scrollBar);
