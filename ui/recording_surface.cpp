// The recording drawing surface.
#include "ui/recording_surface.h"

namespace {

// Turns drawing calls into CRecordedDraw entries, appended to one list in call order, so painting
// code can be checked entry by entry afterwards. SelectFont changes the shared metrics object, and
// the text calls copy its selected font into their entry. A bitmap from CreateBitmap holds its own
// copy of the pixels, which DrawBitmap copies again into the entry, so an entry outlives its
// bitmap. The mask and keyed calls record the bitmap's size and source column but no pixels.
class CRecordedBitmap : public CDeviceBitmap {
public:
    // Pixels are four bytes each with no padding between rows, so a 3 by 2 bitmap reads 24 bytes.
    // The cast comes first so that the product is computed in size_t.
    CRecordedBitmap(const BYTE* pixels, std::int32_t width, std::int32_t height)
        : CDeviceBitmap(width, height), m_pixels(pixels, pixels + std::size_t(width) * height * 4) {}
    const std::vector<BYTE>& GetPixels() const { return m_pixels; }

private:
    std::vector<BYTE> m_pixels;
};

}  // namespace

void CRecordingSurface::SelectFont(const LOGFONTW& font) {
    // Selecting the current font again is not counted: A, A, B after some other font adds 2.
    if (font == m_metrics.GetSelectedFont()) return;
    m_metrics.SelectFont(font);
    ++m_fontChanges;
}

void CRecordingSurface::DrawText(const UiRect& rect, const WCHAR* text, std::int64_t n, COLORREF colour) {
    CRecordedDraw draw{CRecordedDraw::Kind::Text, rect, colour};
    // n is a count of units, so the text needs no terminator; it must not be negative, as the cast
    // would make it huge.
    draw.text.assign(text, std::size_t(n));
    draw.font = m_metrics.GetSelectedFont();
    m_draws.push_back(std::move(draw));
}

void CRecordingSurface::DrawLine(UiPoint from, UiPoint to, COLORREF colour, std::int32_t width) {
    // The points are not put in order: a line from x 10 to x 2 keeps left 10 and right 2.
    CRecordedDraw draw{CRecordedDraw::Kind::Line, UiRect{from.x, from.y, to.x, to.y}, colour};
    draw.width = width;
    m_draws.push_back(std::move(draw));
}

void CRecordingSurface::FillRect(const UiRect& rect, COLORREF colour) {
    m_draws.push_back(CRecordedDraw{CRecordedDraw::Kind::Fill, rect, colour});
}

void CRecordingSurface::FrameRect(const UiRect& rect, COLORREF colour) {
    m_draws.push_back(CRecordedDraw{CRecordedDraw::Kind::Frame, rect, colour});
}

void CRecordingSurface::FillRoundRect(const UiRect& rect, std::int32_t corner, COLORREF fill, COLORREF outline) {
    CRecordedDraw draw{CRecordedDraw::Kind::RoundRect, rect, fill};
    draw.width = corner;
    draw.outline = outline;
    m_draws.push_back(std::move(draw));
}

std::unique_ptr<CDeviceBitmap> CRecordingSurface::CreateBitmap(const BYTE* pixels, std::int32_t width,
                                                               std::int32_t height) {
    if (m_failBitmaps || width <= 0 || height <= 0) return nullptr;
    return std::make_unique<CRecordedBitmap>(pixels, width, height);
}

bool CRecordingSurface::DrawBitmap(const CDeviceBitmap& bitmap, const UiRect& rect) {
    // Only bitmaps made by a recording surface carry pixels to copy; for another kind nothing is
    // recorded and the caller gets false.
    const auto* recorded = dynamic_cast<const CRecordedBitmap*>(&bitmap);
    if (!recorded) return false;
    CRecordedDraw draw{CRecordedDraw::Kind::Bitmap, rect};
    draw.bitmapPixels = recorded->GetPixels();
    draw.bitmapWidth = bitmap.GetWidth();
    draw.bitmapHeight = bitmap.GetHeight();
    m_draws.push_back(std::move(draw));
    return true;
}

void CRecordingSurface::DrawMaskGlyph(const CDeviceBitmap& mask, std::int32_t sourceX, const UiRect& dest,
                                      COLORREF colour) {
    CRecordedDraw draw{CRecordedDraw::Kind::MaskGlyph, dest, colour};
    draw.width = sourceX;
    draw.bitmapWidth = mask.GetWidth();
    draw.bitmapHeight = mask.GetHeight();
    m_draws.push_back(std::move(draw));
}

void CRecordingSurface::DrawKeyedBitmap(const CDeviceBitmap& bitmap, std::int32_t sourceX, const UiRect& dest) {
    CRecordedDraw draw{CRecordedDraw::Kind::KeyedBitmap, dest};
    draw.width = sourceX;
    draw.bitmapWidth = bitmap.GetWidth();
    draw.bitmapHeight = bitmap.GetHeight();
    m_draws.push_back(std::move(draw));
}

void CRecordingSurface::DrawDottedLine(UiPoint from, UiPoint to, COLORREF colour) {
    CRecordedDraw draw{CRecordedDraw::Kind::DottedLine, UiRect{from.x, from.y, to.x, to.y}, colour};
    draw.width = 1;
    m_draws.push_back(std::move(draw));
}

void CRecordingSurface::DrawTextRightEllipsis(const UiRect& rect, const WCHAR* text, std::int64_t n,
                                              COLORREF colour) {
    // The whole text is recorded, without shortening it to the rectangle.
    CRecordedDraw draw{CRecordedDraw::Kind::RightText, rect, colour};
    draw.text.assign(text, std::size_t(n));
    draw.font = m_metrics.GetSelectedFont();
    m_draws.push_back(std::move(draw));
}
