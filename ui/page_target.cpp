// The page targets over cairo: each page is drawn through the toolkit's graphics context on a cairo
// surface measured in points, scaled to device pixels and then to the caller's units.
#include "ui/page_target.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <wx/cmndata.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/paper.h>
#include <wx/print.h>

#include <filesystem>
#include <vector>

#include "port/os_path.h"
#include "ui/wx_convert.h"
#include "ui/wx_draw_surface.h"

namespace {

constexpr double kPointsPerInch = 72.0;
// The toolkit's cairo text takes 96 units per inch: its fonts made for this resolution draw a font of h
// pixels h units tall.
constexpr std::int32_t kTextUnitsPerInch = 96;
constexpr double kMmPerInch = 25.4;

PageGeometry GeometryOf(std::int32_t dpi, double widthMm, double heightMm) {
    return PageGeometry{dpi, dpi, std::int32_t(widthMm / kMmPerInch * dpi),
                        std::int32_t(heightMm / kMmPerInch * dpi)};
}

// A page's surface clips through the graphics context itself: the device context's own reset clips to
// its size, which a context made over a bare cairo surface does not know. Every clip change and every
// text becomes an operation of the page's output, so a clip already in force is not set again, and texts
// go straight to the graphics context (the device context would measure each text once more for a
// bounding box that nothing reads).
class CPageSurface : public CWxDrawSurface {
public:
    CPageSurface(wxGCDC& dc, std::int32_t logPixelsY)
        : CWxDrawSurface(dc, logPixelsY), m_dc(dc), m_context(*dc.GetGraphicsContext()) {}
    void SetClipRect(const UiRect& rect) override {
        if (m_clipped && rect == m_clip) return;
        m_context.ResetClip();
        m_context.Clip(rect.left, rect.top, rect.Width(), rect.Height());
        m_clip = rect;
        m_clipped = true;
    }
    void ResetClip() override {
        if (!m_clipped) return;
        m_context.ResetClip();
        m_clipped = false;
    }
    void DrawText(const UiRect& rect, const WCHAR* text, std::int64_t n, COLORREF colour) override {
        const wxString shown = ToWxString(text, n);
        // The device context draws several lines as a label.
        if (shown.empty() || shown.find('\n') != wxString::npos) {
            CWxDrawSurface::DrawText(rect, text, n, colour);
            return;
        }
        // The context's font carries the text colour: made again only when the colour changes.
        const wxColour textColour = ToWxColour(colour);
        if (m_dc.GetTextForeground() != textColour) m_dc.SetTextForeground(textColour);
        m_context.DrawText(shown, rect.left, rect.top);
    }

private:
    wxGCDC& m_dc;
    wxGraphicsContext& m_context;
    UiRect m_clip{};
    bool m_clipped = false;
};

// Drawing one page on a cairo surface in points: the toolkit's context and a surface over it.
class CCairoPage {
public:
    IDrawSurface* Begin(cairo_surface_t* target, std::int32_t dpi, double scale, double originX,
                        double originY) {
        m_cairo = cairo_create(target);
        if (cairo_status(m_cairo) != CAIRO_STATUS_SUCCESS) return nullptr;
        const double unit = kPointsPerInch / dpi;
        cairo_scale(m_cairo, unit, unit);
        cairo_translate(m_cairo, originX, originY);
        cairo_scale(m_cairo, scale, scale);
        wxGraphicsContext* context =
            wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(m_cairo);
        if (!context) return nullptr;
        m_dc = std::make_unique<wxGCDC>(context);
        m_surface = std::make_unique<CPageSurface>(*m_dc, kTextUnitsPerInch);
        return m_surface.get();
    }
    // Ends the drawing; showPage emits the page on a paged surface. False when cairo failed.
    bool End(bool showPage) {
        m_surface.reset();
        m_dc.reset();
        if (!m_cairo) return false;
        if (showPage) cairo_show_page(m_cairo);
        const bool ok = cairo_status(m_cairo) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(m_cairo);
        m_cairo = nullptr;
        return ok;
    }
    ~CCairoPage() { End(false); }

private:
    cairo_t* m_cairo = nullptr;
    std::unique_ptr<wxGCDC> m_dc;
    std::unique_ptr<CPageSurface> m_surface;
};

class CPdfPageTarget : public IPageTarget {
public:
    CPdfPageTarget(const std::u16string& path, std::int32_t dpi, double widthMm, double heightMm)
        : m_path(ToOsPath(path.c_str())),
          m_geometry(GeometryOf(dpi, widthMm, heightMm)),
          m_widthPt(widthMm / kMmPerInch * kPointsPerInch),
          m_heightPt(heightMm / kMmPerInch * kPointsPerInch) {}
    ~CPdfPageTarget() override {
        if (m_surface) AbortDocument();
    }
    PageGeometry GetGeometry() const override { return m_geometry; }
    bool StartDocument() override {
        m_surface = cairo_pdf_surface_create(m_path.c_str(), m_widthPt, m_heightPt);
        if (cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS) return true;
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        return false;
    }
    IDrawSurface* StartPage(double scale, double originX, double originY) override {
        return m_surface ? m_page.Begin(m_surface, m_geometry.dpiY, scale, originX, originY) : nullptr;
    }
    bool EndPage() override { return m_page.End(true); }
    bool EndDocument() override {
        if (!m_surface) return false;
        cairo_surface_finish(m_surface);
        const bool ok = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        return ok;
    }
    void AbortDocument() override {
        m_page.End(false);
        EndDocument();
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }

private:
    std::string m_path;
    PageGeometry m_geometry;
    double m_widthPt, m_heightPt;
    cairo_surface_t* m_surface = nullptr;
    CCairoPage m_page;
};

// The recorded pages, replayed onto the printer's context when the print operation asks for them.
class CRecordedPrintout : public wxPrintout {
public:
    CRecordedPrintout(const std::vector<cairo_surface_t*>& pages)
        : wxPrintout(wxString::FromUTF8("Quarr程序文档")), m_pages(pages) {}
    bool HasPage(int page) override { return page >= 1 && page <= int(m_pages.size()); }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
        *minPage = *from = 1;
        *maxPage = *to = int(m_pages.size());
    }
    bool OnPrintPage(int page) override {
        auto* cairo = static_cast<cairo_t*>(GetDC()->GetImpl()->GetCairoContext());
        if (!cairo || !HasPage(page)) return false;
        int dpiX = 0, dpiY = 0;
        GetPPIPrinter(&dpiX, &dpiY);
        cairo_save(cairo);
        cairo_scale(cairo, dpiX / kPointsPerInch, dpiY / kPointsPerInch);
        cairo_set_source_surface(cairo, m_pages[std::size_t(page - 1)], 0, 0);
        cairo_paint(cairo);
        cairo_restore(cairo);
        return true;
    }

private:
    const std::vector<cairo_surface_t*>& m_pages;
};

// The toolkit's resolution for a print quality: a positive quality is the resolution itself.
std::int32_t ResolutionOf(int quality) {
    if (quality > 0) return quality;
    if (quality < 0 && quality >= wxPRINT_QUALITY_DRAFT) return (1 << (quality + 4)) * 150;
    return 600;
}

// The paper of the print data in millimetres (A4 when unknown), turned for landscape.
void GetPaperSize(const wxPrintData& print, double& widthMm, double& heightMm) {
    widthMm = 210;
    heightMm = 297;
    if (const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(print.GetPaperId())) {
        widthMm = paper->GetSizeMM().x;
        heightMm = paper->GetSizeMM().y;
    }
    if (print.GetOrientation() == wxLANDSCAPE) std::swap(widthMm, heightMm);
}

class CPrinterPageTarget : public IPageTarget {
public:
    CPrinterPageTarget(const wxPrintDialogData& data, wxWindow* parent) : m_data(data), m_parent(parent) {
        const wxPrintData& print = m_data.GetPrintData();
        double width = 0, height = 0;
        GetPaperSize(print, width, height);
        m_geometry = GeometryOf(ResolutionOf(print.GetQuality()), width, height);
        // The page loop makes the copies itself.
        m_data.SetNoCopies(1);
        m_data.GetPrintData().SetNoCopies(1);
    }
    ~CPrinterPageTarget() override { AbortDocument(); }
    PageGeometry GetGeometry() const override { return m_geometry; }
    bool StartDocument() override { return true; }
    IDrawSurface* StartPage(double scale, double originX, double originY) override {
        m_pages.push_back(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr));
        return m_page.Begin(m_pages.back(), m_geometry.dpiY, scale, originX, originY);
    }
    bool EndPage() override { return m_page.End(false); }
    bool EndDocument() override {
        wxPrinter printer(&m_data);
        CRecordedPrintout printout(m_pages);
        const bool ok = printer.Print(m_parent, &printout, false);
        AbortDocument();
        return ok;
    }
    void AbortDocument() override {
        m_page.End(false);
        for (cairo_surface_t* page : m_pages) cairo_surface_destroy(page);
        m_pages.clear();
    }

private:
    wxPrintDialogData m_data;
    wxWindow* m_parent;
    PageGeometry m_geometry;
    std::vector<cairo_surface_t*> m_pages;
    CCairoPage m_page;
};

}  // namespace

std::unique_ptr<IPageTarget> MakePdfPageTarget(const std::u16string& path, std::int32_t dpi, double widthMm,
                                               double heightMm) {
    return std::make_unique<CPdfPageTarget>(path, dpi, widthMm, heightMm);
}

std::unique_ptr<IPageTarget> MakePrinterPageTarget(const wxPrintDialogData& data, wxWindow* parent) {
    return std::make_unique<CPrinterPageTarget>(data, parent);
}

std::unique_ptr<IPageTarget> MakePdfPageTarget(const std::u16string& path, const wxPrintData& data) {
    double width = 0, height = 0;
    GetPaperSize(data, width, height);
    return MakePdfPageTarget(path, ResolutionOf(data.GetQuality()), width, height);
}
