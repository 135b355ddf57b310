// A drawing surface that records what is drawn, over the fixed-width text metrics, so that tests can
// check painting code exactly and without a display.
#pragma once

#include <string>
#include <vector>

#include "ui/draw_surface.h"
#include "ui/fixed_text_metrics.h"

struct CRecordedDraw {
    enum class Kind { Text, Line, Fill, Frame, Bitmap, MaskGlyph, KeyedBitmap, DottedLine, RightText, RoundRect };
    Kind kind;
    UiRect rect;  // for a line: from (left, top) to (right, bottom)
    COLORREF colour = 0;
    std::int32_t width = 0;  // of a line; a mask glyph's or keyed bitmap's source column; a round rectangle's corner
    COLORREF outline = 0;    // of a round rectangle
    std::u16string text;
    LOGFONTW font;                   // selected when a text was drawn
    std::vector<BYTE> bitmapPixels;  // of a bitmap: its blue, green, red, x pixels
    std::int32_t bitmapWidth = 0;
    std::int32_t bitmapHeight = 0;
};

class CRecordingSurface : public IDrawSurface {
public:
    explicit CRecordingSurface(std::int32_t logPixelsY = 96) : m_metrics(logPixelsY) {}

    std::int32_t GetLogPixelsY() const override { return m_metrics.GetLogPixelsY(); }
    void GetDefaultGuiFont(LOGFONTW& font) const override { m_metrics.GetDefaultGuiFont(font); }
    void SelectFont(const LOGFONTW& font) override;
    UiSize MeasureText(const WCHAR* text, std::int64_t n) override { return m_metrics.MeasureText(text, n); }
    std::int64_t FitText(const WCHAR* text, std::int64_t n, std::int32_t maxWidth) override {
        return m_metrics.FitText(text, n, maxWidth);
    }
    std::int32_t GetAscent() override { return m_metrics.GetAscent(); }

    void DrawText(const UiRect& rect, const WCHAR* text, std::int64_t n, COLORREF colour) override;
    void DrawLine(UiPoint from, UiPoint to, COLORREF colour, std::int32_t width) override;
    void FillRect(const UiRect& rect, COLORREF colour) override;
    void FrameRect(const UiRect& rect, COLORREF colour) override;
    void FillRoundRect(const UiRect& rect, std::int32_t corner, COLORREF fill, COLORREF outline) override;
    std::unique_ptr<CDeviceBitmap> CreateBitmap(const BYTE* pixels, std::int32_t width,
                                                std::int32_t height) override;
    bool DrawBitmap(const CDeviceBitmap& bitmap, const UiRect& rect) override;
    void DrawMaskGlyph(const CDeviceBitmap& mask, std::int32_t sourceX, const UiRect& dest,
                       COLORREF colour) override;
    void DrawKeyedBitmap(const CDeviceBitmap& bitmap, std::int32_t sourceX, const UiRect& dest) override;
    void DrawDottedLine(UiPoint from, UiPoint to, COLORREF colour) override;
    void DrawTextRightEllipsis(const UiRect& rect, const WCHAR* text, std::int64_t n, COLORREF colour) override;
    void SetClipRect(const UiRect& rect) override { m_clip = rect; }
    void ResetClip() override { m_clip = UiRect{}; }

    const std::vector<CRecordedDraw>& GetDraws() const { return m_draws; }
    void ClearDraws() { m_draws.clear(); }
    const UiRect& GetClip() const { return m_clip; }
    // How many times a font different from the selected one was selected.
    int GetFontChanges() const { return m_fontChanges; }
    // Makes CreateBitmap fail, as a device without memory for it would.
    void FailBitmaps(bool fail) { m_failBitmaps = fail; }

private:
    CFixedTextMetrics m_metrics;
    std::vector<CRecordedDraw> m_draws;
    UiRect m_clip;
    int m_fontChanges = 0;
    bool m_failBitmaps = false;
};
