/*
 * Turns a given point and two alignments into a target rectangle and hands the drawing to the
 * surface; the whole-bitmap form goes through the part form.
 */
#include "editor/view/mask_glyph.h"

#include "ui/draw_surface.h"

namespace {

// Serves both axes. With at 100 and size 15 the end gives 85 and the centre 93, since 15 / 2
// truncates to 7; other align values count as start.
std::int32_t Aligned(std::int32_t at, int align, std::int32_t size) {
    if (align == kGlyphAlignEnd) return at - size;
    if (align == kGlyphAlignCentre) return at - size / 2;
    return at;
}

}  // namespace

void DrawMaskGlyph(IDrawSurface& surface, std::int32_t x, std::int32_t y, int hAlign, int vAlign,
                   COLORREF colour, const CDeviceBitmap& bitmap, std::int32_t sourceX, std::int32_t width,
                   std::int32_t height) {
    const std::int32_t left = Aligned(x, hAlign, width);
    const std::int32_t top = Aligned(y, vAlign, height);
    surface.DrawMaskGlyph(bitmap, sourceX, UiRect{left, top, left + width, top + height}, colour);
}

void DrawMaskBitmap(IDrawSurface& surface, std::int32_t x, std::int32_t y, int vAlign, COLORREF colour,
                    const CDeviceBitmap& bitmap) {
    DrawMaskGlyph(surface, x, y, kGlyphAlignCentre, vAlign, colour, bitmap, 0, bitmap.GetWidth(),
                  bitmap.GetHeight());
}
