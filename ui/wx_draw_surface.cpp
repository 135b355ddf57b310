// Drawing and measuring on a wxDC.
#include "ui/wx_draw_surface.h"

#include <cairo.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>

#include "ui/pango_layout_cache.h"
#include "ui/wx_convert.h"

namespace {

// Draws and measures text, shapes and bitmaps on a borrowed wxDC, with shorter ways to cairo and
// pango where their conditions hold. Text tries a kept pango layout, then the graphics context,
// then the device context; lines try a cairo stroke before a pen. SelectFont resets what is known
// of the font, and the text calls fill it in again as needed. Pens, brushes and the clip are
// remembered so that they are not set needlessly. Bitmaps from CreateBitmap return to the drawing
// calls as CDeviceBitmap, are recognised by a cast, and carry their own masked and tinted copies.
class CWxDeviceBitmap : public CDeviceBitmap {
public:
    explicit CWxDeviceBitmap(const wxBitmap& bitmap)
        : CDeviceBitmap(bitmap.GetWidth(), bitmap.GetHeight()), m_bitmap(bitmap) {}
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    // The bitmap with its magenta pixels masked out, made on first use.
    const wxBitmap& GetKeyed() const {
        if (!m_keyed.IsOk()) {
            wxImage image = m_bitmap.ConvertToImage();
            // Setting the colour also turns the image's mask on, and the bitmap made from the
            // image takes the mask over.
            image.SetMaskColour(255, 0, 255);
            m_keyed = wxBitmap(image);
        }
        return m_keyed;
    }

    // The part of a two-colour bitmap at (sourceX, 0) of the size, its black pixels in the colour and
    // its white ones transparent, made on first use (a glyph is drawn in few colours, many times).
    const wxBitmap& GetTinted(std::int32_t sourceX, std::int32_t width, std::int32_t height,
                              COLORREF colour) const {
        // A new key inserts an invalid bitmap, which the test below reads as not made yet. Map
        // entries do not move, so the returned reference outlasts later insertions.
        wxBitmap& tinted = m_tinted[std::make_tuple(sourceX, width, height, colour)];
        if (!tinted.IsOk()) {
            const wxBitmap part = m_bitmap.GetSubBitmap(wxRect(sourceX, 0, width, height));
            tinted = wxBitmap(Tint(part.ConvertToImage(), colour));
        }
        return tinted;
    }

private:
    static wxImage Tint(wxImage part, COLORREF colour) {
        const wxColour ink = ToWxColour(colour);
        // Creates the alpha plane the loop writes to; without one GetAlpha returns null.
        part.InitAlpha();
        BYTE* rgb = part.GetData();
        BYTE* alpha = part.GetAlpha();
        for (std::int64_t i = 0, count = std::int64_t(part.GetWidth()) * part.GetHeight(); i < count; ++i) {
            // The channels add up to 0..765, so the split is near the middle: a dark 20, 20, 20
            // (60) still counts as ink, a light 250, 250, 250 (750) does not.
            const bool black = rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2] < 384;
            rgb[i * 3] = ink.Red();
            rgb[i * 3 + 1] = ink.Green();
            rgb[i * 3 + 2] = ink.Blue();
            alpha[i] = black ? 255 : 0;
        }
        return part;
    }

    wxBitmap m_bitmap;
    // Mutable because the drawing calls receive the bitmap as const and still make these copies on
    // first use.
    mutable wxBitmap m_keyed;
    mutable std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t, COLORREF>, wxBitmap> m_tinted;
};

}  // namespace

std::int32_t GetLogicalPixelsPerInch(const wxDC& dc, double contentScale) {
    const double ppi = dc.GetPPI().y;
    // A device that reports 192 at content scale 2 has 96 logical pixels per inch.
    return std::int32_t(std::lround(contentScale > 0 ? ppi / contentScale : ppi));
}

CWxDrawSurface::CWxDrawSurface(wxDC& dc, std::int32_t logPixelsY)
    : m_dc(dc),
      m_logPixelsY(logPixelsY > 0 ? logPixelsY : GetLogicalPixelsPerInch(dc, dc.GetContentScaleFactor())) {}

CWxDrawSurface::~CWxDrawSurface() {
    // Needed only when DrawTextOnContext put a font of its own on the graphics context, which
    // lives on with the device after this surface is gone.
    if (m_contextFontTaken) m_dc.SetTextForeground(m_dc.GetTextForeground());
}

void CWxDrawSurface::GetDefaultGuiFont(LOGFONTW& font) const {
    WxFontToLogFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), m_logPixelsY, font);
}

void CWxDrawSurface::SelectFont(const LOGFONTW& font) {
    // The flag covers the first call, when m_font holds no selected record to compare with.
    if (m_fontSelected && font == m_font) return;
    m_dc.SetFont(MakeWxFont(font, m_logPixelsY));
    m_font = font;
    m_fontSelected = true;
    // These fonts were made from the device's previous font, so they must not survive the change.
    m_textFonts.clear();
    m_contextFontSet = false;
    m_contextFontTaken = false;
    // The next text that could use layouts looks up the new font and probes it again.
    m_layoutFont = kFontUnknown;
}

UiSize CWxDrawSurface::MeasureText(const WCHAR* text, std::int64_t n) {
    // The toolkit makes a pango context and a layout for every text it measures.
    cairo_t* cr = nullptr;
    // UseLayouts must run first: it settles m_layoutFont, which is an id of the cache only when it
    // returns true.
    if (n > 0 && UseLayouts(text, n, cr)) return m_layouts->Measure(m_layoutFont, text, n);
    wxCoord width = 0, height = 0;
    m_dc.GetTextExtent(ToWxString(text, n), &width, &height);
    // An empty text has no extent of its own but still reports the height of a line.
    if (n <= 0) height = m_dc.GetCharHeight();
    return UiSize{width, height};
}

std::int64_t CWxDrawSurface::FitText(const WCHAR* text, std::int64_t n, std::int32_t maxWidth) {
    const wxString line = ToWxString(text, n);
    wxArrayInt widths;
    if (line.empty() || !m_dc.GetPartialTextExtents(line, widths)) return 0;
    std::int64_t units = 0;
    // The widths are cumulative, one per character, while the result counts UTF-16 units. With
    // widths 8, 24, 32 and room for 24, two characters fit; if the second is a surrogate pair the
    // answer is 3, so a pair is never cut in half.
    for (std::size_t i = 0; i < widths.size() && widths[i] <= maxWidth && units < n; ++i)
        units += CharUnits(text + units, n - units);
    return units;
}

std::int32_t CWxDrawSurface::GetAscent() {
    const wxFontMetrics metrics = m_dc.GetFontMetrics();
    return metrics.ascent;
}

// The device context's DrawText measures every text again for a bounding box nothing here reads, and a
// colour change makes its font anew; the graphics context underneath draws the same glyphs without either.
bool CWxDrawSurface::DrawTextOnContext(const wxString& text, std::int32_t x, std::int32_t y, COLORREF colour) {
    wxGraphicsContext* context = m_dc.GetGraphicsContext();
    // False sends the caller on to the device context, which handles mirrored layouts and line
    // breaks. A selected font is required because the context's fonts are made from the device's
    // current one.
    if (!context || !m_fontSelected || m_dc.GetLayoutDirection() == wxLayout_RightToLeft ||
        text.find('\n') != wxString::npos)
        return false;
    // A graphics font carries its colour, so a colour change needs another font object; one per
    // colour is kept until SelectFont clears them.
    if (!m_contextFontSet || colour != m_contextTextColour) {
        auto found = m_textFonts.find(colour);
        if (found == m_textFonts.end())
            found = m_textFonts.emplace(colour, context->CreateFont(m_dc.GetFont(), ToWxColour(colour))).first;
        context->SetFont(found->second);
        m_contextTextColour = colour;
        m_contextFontSet = true;
        m_contextFontTaken = true;
    }
    // An empty text counts as drawn, so the caller does not try the device context for it.
    if (!text.empty()) context->DrawText(text, x, y);
    return true;
}

bool CWxDrawSurface::LayoutsMatchToolkit(int fontId, cairo_t* cr) {
    CPangoLayoutCache& cache = *m_layouts;
    const int kind = int(cairo_surface_get_type(cairo_get_target(cr)));
    // The answer is kept per font and surface type, so the probe below is measured only when that
    // pair has no answer yet.
    if (const std::optional<bool> known = cache.MatchesToolkit(fontId, kind)) return *known;
    // The probe mixes digits, a space, Latin letters and a Chinese character, so one comparison
    // covers both scripts. A difference of a single pixel refuses the layouts for this font.
    static const WCHAR probe[] = u"0123456789 Wg字";
    // Less the terminating null, which std::size counts.
    const std::int64_t n = std::int64_t(std::size(probe) - 1);
    wxCoord width = 0, height = 0;
    m_dc.GetTextExtent(ToWxString(probe, n), &width, &height);
    const bool matches = CPangoLayoutCache::PixelWidth(cache.Get(fontId, probe, n)) == width;
    cache.SetMatchesToolkit(fontId, kind, matches);
    return matches;
}

bool CWxDrawSurface::UseLayouts(const WCHAR* text, std::int64_t n, cairo_t*& cr) {
    wxGraphicsContext* context = m_dc.GetGraphicsContext();
    // A refused font stays refused until SelectFont makes it unknown again. Mirrored layouts and
    // texts with line breaks are left to the toolkit, as in DrawTextOnContext.
    if (!m_layouts || !context || !m_fontSelected || m_layoutFont == kFontRefused ||
        m_dc.GetLayoutDirection() == wxLayout_RightToLeft || std::find(text, text + n, u'\n') != text + n)
        return false;
    cr = static_cast<cairo_t*>(context->GetNativeContext());
    if (!cr) return false;
    CPangoLayoutCache& cache = *m_layouts;
    // Comes before the font lookup, the probe and the callers' Get or Measure, so that each of
    // them follows an Attach of the device's current cairo context.
    cache.Attach(cr);
    // Decided once per selected font: the unknown state becomes either an id or a refusal, and
    // later texts skip this step.
    if (m_layoutFont == kFontUnknown) {
        const int id = cache.FontId(m_dc.GetFont());
        m_layoutFont = LayoutsMatchToolkit(id, cr) ? id : kFontRefused;
    }
    return m_layoutFont != kFontRefused;
}

// Null tells the caller to draw another way; with a layout, cr is set as well, ready for Show.
PangoLayout* CWxDrawSurface::KeptLayout(const WCHAR* text, std::int64_t n, cairo_t*& cr) {
    return UseLayouts(text, n, cr) ? m_layouts->Get(m_layoutFont, text, n) : nullptr;
}

void CWxDrawSurface::DrawText(const UiRect& rect, const WCHAR* text, std::int64_t n, COLORREF colour) {
    if (n <= 0) return;
    cairo_t* cr = nullptr;
    if (PangoLayout* layout = KeptLayout(text, n, cr)) {
        CPangoLayoutCache::Show(cr, layout, rect.left, rect.top, colour);
        return;
    }
    const wxString shown = ToWxString(text, n);
    if (DrawTextOnContext(shown, rect.left, rect.top, colour)) return;
    m_contextFontSet = false;  // the device sets the context's font below
    m_dc.SetTextForeground(ToWxColour(colour));
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    m_dc.DrawText(shown, rect.left, rect.top);
}

const wxPen& CWxDrawSurface::PenOf(COLORREF colour, std::int32_t width, wxPenStyle style) {
    // The colour takes bits 0 to 31, the width 32 to 47 and the dotted flag bit 48: a dotted pen
    // of width 1 in 0x0000FF has the key 0x00010001000000FF. Narrowing the width first keeps a
    // negative one out of the flag. Only dotted and other styles are told apart, so a third style
    // needs more bits.
    const std::uint64_t key = std::uint64_t(colour) | std::uint64_t(std::uint16_t(width)) << 32 |
                              std::uint64_t(style == wxPENSTYLE_DOT) << 48;
    auto found = m_pens.find(key);
    if (found == m_pens.end()) found = m_pens.emplace(key, wxPen(ToWxColour(colour), width, style)).first;
    return found->second;
}

const wxBrush& CWxDrawSurface::BrushOf(COLORREF colour) {
    auto found = m_brushes.find(colour);
    if (found == m_brushes.end()) found = m_brushes.emplace(colour, wxBrush(ToWxColour(colour))).first;
    return found->second;
}

void CWxDrawSurface::UsePen(const wxPen& pen) {
    // Compares with the device's own pen rather than a remembered one, so a pen set by other code
    // on the same device is noticed.
    if (m_dc.GetPen() != pen) m_dc.SetPen(pen);
}

void CWxDrawSurface::UseBrush(const wxBrush& brush) {
    if (m_dc.GetBrush() != brush) m_dc.SetBrush(brush);
}

// The toolkit strokes each line through a path object that makes a cairo context of its own; this
// draws the same stroke on the device's cairo context: the graphics context's half-pixel offset for odd
// widths, the solid pen's round caps and joins, its colour and width. Only on an unscaled device, where
// that offset is half a pixel whatever the toolkit's version.
bool CWxDrawSurface::StrokeOnContext(UiPoint from, UiPoint to, COLORREF colour, std::int32_t width) {
    wxGraphicsContext* context = m_dc.GetGraphicsContext();
    // Hairlines of width 0 and other raster operations are left to the toolkit's pen in DrawLine.
    if (!context || width < 1 || m_dc.GetLogicalFunction() != wxCOPY || context->GetContentScaleFactor() != 1)
        return false;
    auto* cr = static_cast<cairo_t*>(context->GetNativeContext());
    if (!cr) return false;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // Only a plain translation passes; under scaling, rotation or mirroring the fixed offset below
    // would no longer be half a device pixel.
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0) return false;
    // A line of width 1 at x = 10 would cover 9.5 to 10.5 and blur over two columns; moved by half
    // a pixel it covers 10 to 11.
    const double offset = context->OffsetEnabled() && width % 2 == 1 ? 0.5 : 0;
    if (offset > 0) cairo_translate(cr, offset, offset);
    const wxColour ink = ToWxColour(colour);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_set_source_rgba(cr, ink.Red() / 255.0, ink.Green() / 255.0, ink.Blue() / 255.0,
                          ink.Alpha() / 255.0);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The cairo context is shared with the toolkit, so a dash pattern left by an earlier dotted
    // pen would otherwise carry over.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
    // Taken back by hand because the context is not saved and restored here; a leftover offset
    // would shift whatever is drawn next.
    if (offset > 0) cairo_translate(cr, -offset, -offset);
    return true;
}

void CWxDrawSurface::DrawLine(UiPoint from, UiPoint to, COLORREF colour, std::int32_t width) {
    if (StrokeOnContext(from, to, colour, width)) return;
    UsePen(PenOf(colour, width, wxPENSTYLE_SOLID));
    m_dc.DrawLine(from.x, from.y, to.x, to.y);
}

void CWxDrawSurface::FillRect(const UiRect& rect, COLORREF colour) {
    if (rect.IsEmpty()) return;
    // With a pen still set, the rectangle would get an outline as well.
    UsePen(*wxTRANSPARENT_PEN);
    UseBrush(BrushOf(colour));
    m_dc.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
}

void CWxDrawSurface::FrameRect(const UiRect& rect, COLORREF colour) {
    if (rect.IsEmpty()) return;
    UsePen(PenOf(colour, 1, wxPENSTYLE_SOLID));
    // The brush of an earlier fill would otherwise paint over the inside.
    UseBrush(*wxTRANSPARENT_BRUSH);
    m_dc.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
}

void CWxDrawSurface::FillRoundRect(const UiRect& rect, std::int32_t corner, COLORREF fill, COLORREF outline) {
    if (rect.IsEmpty()) return;
    UsePen(PenOf(outline, 1, wxPENSTYLE_SOLID));
    UseBrush(BrushOf(fill));
    // The corner is a diameter, the toolkit wants a radius: 9 becomes 4.5.
    m_dc.DrawRoundedRectangle(rect.left, rect.top, rect.Width(), rect.Height(), corner / 2.0);
}

std::unique_ptr<CDeviceBitmap> CWxDrawSurface::CreateBitmap(const BYTE* pixels, std::int32_t width,
                                                            std::int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    // False skips clearing the image, since the loop writes every pixel.
    wxImage image(width, height, false);
    if (!image.IsOk()) return nullptr;
    BYTE* rgb = image.GetData();
    for (std::int64_t i = 0, count = std::int64_t(width) * height; i < count; ++i) {
        // The source has four bytes per pixel, blue first, and wxImage three, red first; the
        // fourth byte is dropped. Rows follow each other without padding, so pixels must hold
        // width x height x 4 bytes.
        rgb[i * 3] = pixels[i * 4 + 2];
        rgb[i * 3 + 1] = pixels[i * 4 + 1];
        rgb[i * 3 + 2] = pixels[i * 4];
    }
    wxBitmap bitmap(image, 24);
    if (!bitmap.IsOk()) return nullptr;
    return std::make_unique<CWxDeviceBitmap>(bitmap);
}

bool CWxDrawSurface::DrawBitmap(const CDeviceBitmap& bitmap, const UiRect& rect) {
    const auto* device = dynamic_cast<const CWxDeviceBitmap*>(&bitmap);
    // A bitmap of another surface class has no wxBitmap to draw, and the caller learns of it by
    // the result.
    if (!device) return false;
    // At its own size the bitmap is drawn directly; any other size stretches the whole of it to
    // the rectangle.
    if (rect.Width() == bitmap.GetWidth() && rect.Height() == bitmap.GetHeight()) {
        m_dc.DrawBitmap(device->GetBitmap(), rect.left, rect.top, false);
        return true;
    }
    wxMemoryDC source;
    source.SelectObjectAsSource(device->GetBitmap());
    return m_dc.StretchBlit(rect.left, rect.top, rect.Width(), rect.Height(), &source, 0, 0,
                            bitmap.GetWidth(), bitmap.GetHeight());
}

void CWxDrawSurface::DrawMaskGlyph(const CDeviceBitmap& mask, std::int32_t sourceX, const UiRect& dest,
                                   COLORREF colour) {
    const auto* device = dynamic_cast<const CWxDeviceBitmap*>(&mask);
    // The glyph is cut at the destination's size, never scaled, and must lie inside the mask for
    // GetSubBitmap: in a mask 64 wide, a glyph 16 wide may start at 48 but not at 49.
    if (!device || dest.IsEmpty() || sourceX < 0 || sourceX + dest.Width() > mask.GetWidth() ||
        dest.Height() > mask.GetHeight())
        return;
    const wxBitmap& tinted = device->GetTinted(sourceX, dest.Width(), dest.Height(), colour);
    m_dc.DrawBitmap(tinted, dest.left, dest.top, true);
}

void CWxDrawSurface::DrawKeyedBitmap(const CDeviceBitmap& bitmap, std::int32_t sourceX, const UiRect& dest) {
    const auto* device = dynamic_cast<const CWxDeviceBitmap*>(&bitmap);
    if (!device || dest.IsEmpty() || sourceX < 0 || sourceX + dest.Width() > bitmap.GetWidth() ||
        dest.Height() > bitmap.GetHeight())
        return;
    wxMemoryDC source;
    source.SelectObjectAsSource(device->GetKeyed());
    // The last argument applies the source's mask, so what lies under the magenta pixels stays
    // visible.
    m_dc.Blit(dest.left, dest.top, dest.Width(), dest.Height(), &source, sourceX, 0, wxCOPY, true);
}

void CWxDrawSurface::DrawDottedLine(UiPoint from, UiPoint to, COLORREF colour) {
    UsePen(PenOf(colour, 1, wxPENSTYLE_DOT));
    m_dc.DrawLine(from.x, from.y, to.x, to.y);
}

void CWxDrawSurface::DrawTextRightEllipsis(const UiRect& rect, const WCHAR* text, std::int64_t n,
                                           COLORREF colour) {
    // A text clearly narrower than the room is drawn as it is (what the ellipsizing would give back).
    if (n <= 0) return;
    cairo_t* cr = nullptr;
    if (PangoLayout* layout = KeptLayout(text, n, cr)) {
        const std::int32_t width = CPangoLayoutCache::PixelWidth(layout);
        // A text as wide as the room or wider goes on to the ellipsizing below. In a rectangle
        // from 100 to 200, a text 30 wide starts at 170.
        if (width < rect.Width()) {
            CPangoLayoutCache::Show(cr, layout, rect.right - width, rect.top, colour);
            return;
        }
    }
    wxString shown = ToWxString(text, n);
    wxCoord width = 0, height = 0;
    m_dc.GetTextExtent(shown, &width, &height);
    if (width >= rect.Width()) {
        shown = wxControl::Ellipsize(shown, m_dc, wxELLIPSIZE_END, rect.Width());
        // The shortened text has a new width, and the right alignment below depends on it.
        m_dc.GetTextExtent(shown, &width, &height);
    }
    if (DrawTextOnContext(shown, rect.right - width, rect.top, colour)) return;
    // The device sets its own font on the context below, so the next DrawTextOnContext has to set
    // its font again even for the same colour.
    m_contextFontSet = false;
    m_dc.SetTextForeground(ToWxColour(colour));
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    m_dc.DrawText(shown, rect.right - width, rect.top);
}

void CWxDrawSurface::SetClipRect(const UiRect& rect) {
    if (m_clip && m_clip->left == rect.left && m_clip->top == rect.top && m_clip->right == rect.right &&
        m_clip->bottom == rect.bottom)
        return;
    // Right after a reset the device has no clip to remove (removing one is costly on a graphics
    // context: it clips to the window again and makes the pen and brush anew).
    if (!m_clipReset) m_dc.DestroyClippingRegion();
    // The device intersects a new clip with the present one, so without the removal above the clip
    // could only shrink from call to call.
    m_dc.SetClippingRegion(rect.left, rect.top, rect.Width(), rect.Height());
    m_clip = rect;
    m_clipReset = false;
}

void CWxDrawSurface::ResetClip() {
    if (m_clipReset) return;
    m_dc.DestroyClippingRegion();
    // Forgetting the rectangle makes the next SetClipRect take effect even when it asks for the
    // same one.
    m_clip.reset();
    m_clipReset = true;
}
