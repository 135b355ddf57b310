// A window's contents kept off-screen on a cairo image.
#include "ui/backing_store.h"

#include <cairo.h>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <cstdint>

namespace {

// A device over a cairo context that knows the size and resolution of the window it stands for: the
// toolkit's device ends every clip by clipping to its size, which a bare context lacks.
class CSurfaceDCImpl : public wxGCDCImpl {
public:
    CSurfaceDCImpl(wxDC* owner, wxGraphicsContext* context, const wxSize& size, const wxSize& ppi)
        : wxGCDCImpl(owner, context), m_size(size), m_ppi(ppi) {}
    void DoGetSize(int* width, int* height) const override {
        if (width) *width = m_size.x;
        if (height) *height = m_size.y;
    }
    wxSize GetPPI() const override { return m_ppi; }

private:
    wxSize m_size, m_ppi;
};

// The context over cr draws as the window's own does: thin lines on whole pixels, the same smoothing.
wxGraphicsContext* MakeContextLike(cairo_t* cr, const wxGraphicsContext& like) {
    wxGraphicsContext* context = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
    context->EnableOffset(like.OffsetEnabled());
    context->SetAntialiasMode(like.GetAntialiasMode());
    context->SetInterpolationQuality(like.GetInterpolationQuality());
    return context;
}

class CSurfaceDC : public wxDC {
public:
    CSurfaceDC(cairo_t* cr, const wxGraphicsContext& like, const wxSize& size, const wxSize& ppi)
        : wxDC(new CSurfaceDCImpl(this, MakeContextLike(cr, like), size, ppi)) {}
};

// Copies the source, moved by (dx, dy), onto the target inside the clip.
void CopySurface(cairo_surface_t* source, cairo_surface_t* target, const wxRect& clip, int dx, int dy) {
    cairo_t* cr = cairo_create(target);
    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, source, dx, dy);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
}

}  // namespace

CBackingStore::~CBackingStore() { Drop(); }

void CBackingStore::Drop() {
    if (m_kept) cairo_surface_destroy(m_kept);
    if (m_spare) cairo_surface_destroy(m_spare);
    m_kept = m_spare = nullptr;
    m_size = wxSize();
    MarkAllStale();
}

bool CBackingStore::Make(cairo_surface_t* like, const wxSize& size) {
    Drop();
    // Images the window's kind can take up fast: drawn here faster than on the display's side.
    m_kept = cairo_surface_create_similar_image(like, CAIRO_FORMAT_RGB24, size.x, size.y);
    if (cairo_surface_status(m_kept) != CAIRO_STATUS_SUCCESS) {
        Drop();
        return false;
    }
    m_size = size;
    return true;
}

// The spare image is made on the first scroll, not with the kept one: a window's first paint, which
// makes the kept image, then clears and maps one image instead of two.
bool CBackingStore::MakeSpare() {
    if (m_spare) return true;
    m_spare = cairo_surface_create_similar_image(m_kept, CAIRO_FORMAT_RGB24, m_size.x, m_size.y);
    if (cairo_surface_status(m_spare) == CAIRO_STATUS_SUCCESS) return true;
    Drop();
    return false;
}

void CBackingStore::MarkStale(const wxRect& rect) {
    if (!m_allStale) m_stale.Union(rect);
}

void CBackingStore::MarkAllStale() {
    m_allStale = true;
    m_stale.Clear();
}

bool CBackingStore::Scroll(int dx, int dy, const wxRect& area) {
    if (!m_kept || !MakeSpare()) return false;
    const wxRect moved = area.Intersect(wxRect(m_size));
    if (moved.IsEmpty() || (dx == 0 && dy == 0)) return true;
    // The pixels that stay in the area go to the spare surface and come back moved.
    const wxRect staying = moved.Intersect(wxRect(moved.x - dx, moved.y - dy, moved.width, moved.height));
    if (!staying.IsEmpty()) {
        CopySurface(m_kept, m_spare, staying, 0, 0);
        CopySurface(m_spare, m_kept, wxRect(staying.x + dx, staying.y + dy, staying.width, staying.height), dx, dy);
    }
    if (m_allStale) return true;
    // wx regions refuse moves and subtractions while empty.
    if (!m_stale.IsEmpty()) {
        wxRegion inside(m_stale);
        inside.Intersect(moved);
        m_stale.Subtract(moved);
        if (!inside.IsEmpty()) {
            inside.Offset(dx, dy);
            inside.Intersect(moved);
            m_stale.Union(inside);
        }
    }
    wxRegion uncovered(moved);
    uncovered.Subtract(wxRect(moved.x + dx, moved.y + dy, moved.width, moved.height));
    m_stale.Union(uncovered);
    return true;
}

std::vector<wxRect> CBackingStore::StaleParts(const wxSize& size) const {
    const wxRect all(size);
    if (m_allStale) return {all};
    if (m_stale.IsEmpty()) return {};
    // A pixel more above and below: a row's drawing may reach a pixel into the row next to it.
    const wxRect box = m_stale.GetBox().Inflate(0, 1).Intersect(all);
    // Rectangles of their own when they leave most of their box out (a caret's row and a narrow column
    // below it); otherwise one box, as a window paints its update region's box.
    std::vector<wxRect> parts;
    std::int64_t area = 0;
    for (wxRegionIterator it(m_stale); it; ++it) {
        const wxRect part = it.GetRect().Inflate(0, 1).Intersect(all);
        if (part.IsEmpty()) continue;
        parts.push_back(part);
        area += std::int64_t(part.width) * part.height;
    }
    if (parts.size() > 1 && 2 * area <= std::int64_t(box.width) * box.height) return parts;
    return {box};
}

void CBackingStore::DrawPart(const wxGraphicsContext& like, const wxSize& size, const wxRect& stale,
                             const wxColour& clear, const std::function<void(wxDC& dc, const wxRect& stale)>& draw) {
    // Drawing stops at the part whatever clips the drawing sets and ends: outside it the kept pixels stay
    // as they are.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(m_kept, stale.x, stale.y, stale.width, stale.height);
    cairo_t* cr = cairo_create(part);
    cairo_translate(cr, -stale.x, -stale.y);
    // Drawn on a cleared part, as a paint starts on a fresh buffer: smoothed edges blend with the same
    // pixels whichever paint draws them.
    cairo_set_source_rgb(cr, clear.Red() / 255.0, clear.Green() / 255.0, clear.Blue() / 255.0);
    cairo_paint(cr);
    {
        CSurfaceDC dc(cr, like, size, m_ppi);
        draw(dc, stale);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(part);
}

bool CBackingStore::Show(wxDC& target, const wxSize& size, const wxRect& box,
                         const std::function<void(wxDC& dc, const wxRect& stale)>& draw) {
    wxGraphicsContext* context = target.GetGraphicsContext();
    cairo_t* screen = context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    if (!screen || size.x <= 0 || size.y <= 0) return false;
    if ((!m_kept || size != m_size) && !Make(cairo_get_target(screen), size)) return false;
    const std::vector<wxRect> stale = StaleParts(size);
    // The resolution the kept pixels are drawn at: asked of the window (a round trip to the display)
    // when everything is drawn anew, so that a part drawn later matches the rest.
    if (m_allStale) m_ppi = target.GetPPI();
    m_allStale = false;
    m_stale.Clear();
    const wxColour clear = target.GetBackground().IsOk() ? target.GetBackground().GetColour() : *wxWHITE;
    for (const wxRect& part : stale) DrawPart(*context, size, part, clear, draw);
    cairo_save(screen);
    cairo_rectangle(screen, box.x, box.y, box.width, box.height);
    cairo_clip(screen);
    cairo_set_source_surface(screen, m_kept, 0, 0);
    cairo_set_operator(screen, CAIRO_OPERATOR_SOURCE);
    cairo_paint(screen);
    cairo_restore(screen);
    return true;
}
