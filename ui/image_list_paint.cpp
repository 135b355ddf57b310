// Painting and measuring image list entries.
#include "ui/image_list_paint.h"

#include <algorithm>

#include "port/wide_crt.h"

namespace {
// Turns an entry and its row state into drawing calls, and measures entries with the same texts
// and image size. Drawing picks the colours, fills the background, hands image and text to the
// painter interface and ends with the focus frame. DrawImageListText is a plain text step for a
// painter to use. The functions keep no state of their own between calls.
constexpr std::int32_t kImageLeft = 5;
constexpr std::int32_t kTextGap = 5;
constexpr COLORREF kColourBits = 0xFFFFFF;
}  // namespace

ImageListColours MakeImageListColours(COLORREF windowText, COLORREF greyText, COLORREF highlight,
                                      COLORREF window) {
    // The xor flips the three colour bytes and leaves the top byte alone: a highlight of 0xD77800
    // gives marks of 0x2887FF.
    return {windowText, greyText, windowText ^ kColourBits, highlight ^ kColourBits, highlight ^ kColourBits,
            window,     highlight};
}

void DrawImageListEntry(IDrawSurface& surface, const CImageListEntries& entries, std::int64_t index,
                        const UiRect& row, ImageListRowState state, const ImageListLook& look,
                        IImageListEntryPainter& painter) {
    const CImageListEntry* entry = entries.GetEntry(index);
    if (!entry) return;
    // Grey wins over selected: a selected row that is grey keeps the normal background and the
    // grey text.
    const bool grey = state.disabled || (entry->flags & CImageListEntries::kGrey);
    const ImageListColours& c = look.colours;
    COLORREF text = c.text, mark = c.mark, back = c.back;
    if (grey) {
        text = mark = c.grey;
    } else if (state.selected) {
        text = c.selectedText;
        mark = c.selectedMark;
        back = c.selectedBack;
    }
    surface.FillRect(row, back);

    UiRect textRect = row;
    if (look.images && entry->image >= 0) {
        // Centres the image in the row: for a row from 20 to 40 and an image 16 high, (60 - 16) /
        // 2 puts the top at 22 and the bottom at 38.
        const std::int32_t top = (row.top + row.bottom - look.imageSize.cy) / 2;
        const UiRect image{row.left + kImageLeft, top, row.left + kImageLeft + look.imageSize.cx,
                           top + look.imageSize.cy};
        painter.DrawItemImage(index, surface, row, image, entry->image, grey, state.selected);
        // With the row at 0 and an image 16 wide, the image spans 5 to 21 and the text starts at
        // 26. An entry without an image keeps its text at the row's left edge.
        textRect.left = image.right + kTextGap;
    }
    const WCHAR* label = entries.GetText(index);
    if (*label)
        painter.DrawItemText(surface, label, textRect, text, mark, static_cast<std::int64_t>(entry->value));
    if (state.focus && !grey) surface.FrameRect(look.focusOnTextOnly ? textRect : row, text);
}

void DrawImageListText(IDrawSurface& surface, const WCHAR* text, const UiRect& rect, COLORREF colour) {
    const std::int64_t n = wcslen(text);
    const UiSize size = surface.MeasureText(text, n);
    UiRect line = rect;
    // A rectangle 20 high with text 14 high moves the line down by 3; text taller than the
    // rectangle gives a negative offset and starts above it.
    line.top += (rect.Height() - size.cy) / 2;
    line.bottom = line.top + size.cy;
    surface.DrawText(line, text, n, colour);
}

std::int32_t MeasureImageListEntry(ITextMetrics& metrics, const WCHAR* text, const ImageListLook& look,
                                   std::int32_t extraHeight) {
    std::int32_t height = metrics.MeasureText(text, wcslen(text)).cy;
    if (look.images) height = std::max(height, look.imageSize.cy);
    return height + extraHeight;
}

std::int32_t GetImageListIdealWidth(ITextMetrics& metrics, const CImageListEntries& entries,
                                    const ImageListLook& look, std::int32_t edge, std::int32_t scrollBar) {
    std::int32_t widest = 0;
    for (std::int64_t i = 0; i < entries.GetCount(); ++i) {
        const WCHAR* text = entries.GetText(i);
        widest = std::max(widest, metrics.MeasureText(text, wcslen(text)).cx);
    }
    // The 10 equals kImageLeft plus kTextGap and must follow them if they change.
    if (look.images) widest += look.imageSize.cx + 10;
    return widest + 2 * edge + scrollBar + 6;
}
