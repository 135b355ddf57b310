// The one drawing interface of the user interface's painting code: text in a font, lines, rectangles,
// fills, bitmaps and clipping. Windows paint through the wxDC surface; tests through the recording one.
#pragma once

#include <cstdint>
#include <memory>

#include "port/win_types.h"
#include "ui/text_metrics.h"
#include "ui/ui_geometry.h"

// A bitmap made by a surface for drawing on surfaces of the same kind.
class CDeviceBitmap {
public:
    CDeviceBitmap(std::int32_t width, std::int32_t height) : m_width(width), m_height(height) {}
    virtual ~CDeviceBitmap() = default;
    std::int32_t GetWidth() const { return m_width; }
    std::int32_t GetHeight() const { return m_height; }

private:
    std::int32_t m_width;
    std::int32_t m_height;
};

class IDrawSurface : public ITextMetrics {
public:
    // The first n units in the selected font, single line, from the rectangle's top-left corner.
    virtual void DrawText(const UiRect& rect, const WCHAR* text, std::int64_t n, COLORREF colour) = 0;
    // A solid line from one point up to (not including) the other.
    virtual void DrawLine(UiPoint from, UiPoint to, COLORREF colour, std::int32_t width) = 0;
    virtual void FillRect(const UiRect& rect, COLORREF colour) = 0;
    // The outline of the rectangle, one pixel wide, inside it.
    virtual void FrameRect(const UiRect& rect, COLORREF colour) = 0;
    // A rectangle with rounded corners (corner: the width and height of the rounding ellipse) filled
    // with one colour and outlined, one pixel wide, with another.
    virtual void FillRoundRect(const UiRect& rect, std::int32_t corner, COLORREF fill, COLORREF outline) = 0;
    // An opaque bitmap from top-down rows of blue, green, red and a fourth byte that is ignored; null
    // when the device cannot hold it.
    virtual std::unique_ptr<CDeviceBitmap> CreateBitmap(const BYTE* pixels, std::int32_t width,
                                                        std::int32_t height) = 0;
    // The whole bitmap stretched into the rectangle; false for a bitmap of another kind of surface.
    virtual bool DrawBitmap(const CDeviceBitmap& bitmap, const UiRect& rect) = 0;
    // The dest-sized part of a two-colour bitmap starting at column sourceX: its black pixels take the
    // colour, its white pixels leave the surface as it is.
    virtual void DrawMaskGlyph(const CDeviceBitmap& mask, std::int32_t sourceX, const UiRect& dest,
                               COLORREF colour) = 0;
    // The dest-sized part of a bitmap starting at column sourceX, its magenta (0xFF00FF) pixels left out.
    virtual void DrawKeyedBitmap(const CDeviceBitmap& bitmap, std::int32_t sourceX, const UiRect& dest) = 0;
    // A one-pixel dotted line from one point up to (not including) the other.
    virtual void DrawDottedLine(UiPoint from, UiPoint to, COLORREF colour) = 0;
    // The first n units right-aligned in the rectangle, single line; a text too wide loses characters at
    // its end to an ellipsis.
    virtual void DrawTextRightEllipsis(const UiRect& rect, const WCHAR* text, std::int64_t n, COLORREF colour) = 0;
    // Drawing is limited to the rectangle (within the device's own limit) until ResetClip.
    virtual void SetClipRect(const UiRect& rect) = 0;
    virtual void ResetClip() = 0;
};
