// The drawing surface over a wxDC: what windows paint and measure with. Window code only.
#pragma once

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <optional>
#include <unordered_map>

#include "ui/draw_surface.h"

typedef struct _cairo cairo_t;
class CPangoLayoutCache;

class CWxDrawSurface : public IDrawSurface {
public:
    // logPixelsY 0 takes the device's own (in the device's logical pixels).
    explicit CWxDrawSurface(wxDC& dc, std::int32_t logPixelsY = 0);
    // Leaves the device's text font as its own font and colour say.
    ~CWxDrawSurface() override;
    CWxDrawSurface(const CWxDrawSurface&) = delete;
    CWxDrawSurface& operator=(const CWxDrawSurface&) = delete;

    std::int32_t GetLogPixelsY() const override { return m_logPixelsY; }
    void GetDefaultGuiFont(LOGFONTW& font) const override;
    void SelectFont(const LOGFONTW& font) override;
    UiSize MeasureText(const WCHAR* text, std::int64_t n) override;
    std::int64_t FitText(const WCHAR* text, std::int64_t n, std::int32_t maxWidth) override;
    std::int32_t GetAscent() override;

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
    void SetClipRect(const UiRect& rect) override;
    void ResetClip() override;

    wxDC& GetDC() { return m_dc; }
    // Draws one-line texts from the layouts kept in the cache, which outlives the surface, and measures
    // them through it; without one every text is shaped as it is drawn.
    void KeepLayoutsIn(CPangoLayoutCache& layouts) { m_layouts = &layouts; }

private:
    // One pen (by colour, width and style) and one brush per colour, made once per surface.
    const wxPen& PenOf(COLORREF colour, std::int32_t width, wxPenStyle style);
    const wxBrush& BrushOf(COLORREF colour);
    // Strokes a solid line straight on the device's cairo context; false when it has none.
    bool StrokeOnContext(UiPoint from, UiPoint to, COLORREF colour, std::int32_t width);
    // Draws a one-line text straight on the device's graphics context in the selected font; false when
    // the device has none.
    bool DrawTextOnContext(const wxString& text, std::int32_t x, std::int32_t y, COLORREF colour);
    // The text's kept layout in the selected font and the device's cairo context to draw it on; null
    // when the text goes through the toolkit (no layout cache, no cairo context, right-to-left, a line break, or a font
    // the toolkit draws at another size than its description says).
    PangoLayout* KeptLayout(const WCHAR* text, std::int64_t n, cairo_t*& cr);
    // Whether the text is drawn and measured through the layout cache, and the context it draws on.
    bool UseLayouts(const WCHAR* text, std::int64_t n, cairo_t*& cr);
    // Whether layouts made from the font's description measure as the toolkit's own texts on the
    // target, asked once per font and kind of target.
    bool LayoutsMatchToolkit(int fontId, cairo_t* cr);
    // The pen or brush given to the device unless it has an equal one.
    void UsePen(const wxPen& pen);
    void UseBrush(const wxBrush& brush);

    wxDC& m_dc;
    std::unordered_map<std::uint64_t, wxPen> m_pens;
    std::unordered_map<COLORREF, wxBrush> m_brushes;
    std::int32_t m_logPixelsY;
    LOGFONTW m_font;
    bool m_fontSelected = false;
    // The selected font in each text colour drawn, for the graphics context; and the one it has now.
    std::unordered_map<COLORREF, wxGraphicsFont> m_textFonts;
    COLORREF m_contextTextColour = 0;
    bool m_contextFontSet = false;    // the context has m_textFonts[m_contextTextColour]
    bool m_contextFontTaken = false;  // the context's font is no longer the device's own
    std::optional<UiRect> m_clip;     // the clip rectangle set, while one is
    static constexpr int kFontUnknown = -1, kFontRefused = -2;
    CPangoLayoutCache* m_layouts = nullptr;
    int m_layoutFont = kFontUnknown;  // the selected font in the layout cache, once asked
    bool m_clipReset = false;         // the device's clip removed and none set since
};

// The vertical pixels per inch of a device in its logical pixels: GTK already scales logical pixels
// by the monitor's scale factor, which is taken out here.
std::int32_t GetLogicalPixelsPerInch(const wxDC& dc, double contentScale);
