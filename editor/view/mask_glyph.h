// Monochrome glyphs (check marks, fold buttons, the linker arrow) drawn in a chosen colour: black pixels
// take the colour, white ones leave what is under them.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CDeviceBitmap;
class IDrawSurface;

// Alignment of the point given: 0 it is the left (top) edge, 1 the right (bottom) edge, 2 the centre.
enum GlyphAlign : int { kGlyphAlignStart = 0, kGlyphAlignEnd = 1, kGlyphAlignCentre = 2 };

// The width x height part of the bitmap from column sourceX.
void DrawMaskGlyph(IDrawSurface& surface, std::int32_t x, std::int32_t y, int hAlign, int vAlign,
                   COLORREF colour, const CDeviceBitmap& bitmap, std::int32_t sourceX, std::int32_t width,
                   std::int32_t height);
// The whole bitmap, centred on x.
void DrawMaskBitmap(IDrawSurface& surface, std::int32_t x, std::int32_t y, int vAlign, COLORREF colour,
                    const CDeviceBitmap& bitmap);
