// The start-up picture.
#include "ide/shell/splash_wnd.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <cairo.h>

#include <cmath>
#include <memory>

#include "ui/resource_images.h"

// Shows one start-up picture at a time, with s_instance marking the live window. ShowSplashScreen
// creates and paints it; the one-shot timer or the first key or button press then leads to
// HideSplashScreen. The first paint tries to move the picture to an X11 surface, after which
// m_picture is empty and later paints use m_shown. Where that is not possible, m_picture stays and
// is drawn directly.
CSplashWnd* CSplashWnd::s_instance = nullptr;

// The window takes the scaled size rounded to whole pixels: a picture 401 wide at scale 1.25 gives
// 501.25, so 501. The unscaled size is kept apart because m_picture is emptied later.
CSplashWnd::CSplashWnd(const wxBitmap& picture, double scale)
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition,
              wxSize(static_cast<int>(std::lround(picture.GetWidth() * scale)),
                     static_cast<int>(std::lround(picture.GetHeight() * scale))),
              wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP),
      m_picture(picture),
      m_pictureSize(picture.GetSize()),
      m_timer(this) {
    s_instance = this;
    // All drawing is left to OnPaint; the system does not erase the background first, which would
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
    Bind(wxEVT_TIMER, &CSplashWnd::OnTimer, this);
    Centre(wxBOTH);
    m_timer.StartOnce(kShowMs);
}

CSplashWnd::~CSplashWnd() {
    m_timer.Stop();
    if (m_shown) cairo_surface_destroy(m_shown);
    // HideSplashScreen has normally cleared the pointer already, and by now it may belong to a
    // newer window.
    if (s_instance == this) s_instance = nullptr;
}

void CSplashWnd::ShowSplashScreen(const std::string& dataFolder, double scale) {
    if (s_instance) return;
    const wxBitmap picture = LoadResourceImage(dataFolder, kSplashImage);
    if (!picture.IsOk()) return;
    // A scale of 0 or below counts as 1. The window is not deleted here: Destroy in
    // HideSplashScreen ends it.
    auto* splash = new CSplashWnd(picture, scale > 0 ? scale : 1.0);
    splash->Show();
    // Paints at once, without waiting for the event loop, which may not run yet during start-up.
    splash->Update();
}

bool CSplashWnd::PreTranslateAppMessage(const wxEvent& event) {
    if (!s_instance) return false;
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_CHAR_HOOK && type != wxEVT_LEFT_DOWN &&
        type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN)
        return false;
    // The window goes at this press, and true tells the caller that the event is used up.
    s_instance->HideSplashScreen();
    return true;
}

void CSplashWnd::HideSplashScreen() {
    m_timer.Stop();
    // Destroy only schedules the deletion of a top-level window, so the pointer is cleared first;
    // otherwise presses arriving in between would still be swallowed.
    s_instance = nullptr;
    Destroy();
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
        if (main != this) main->Update();
}

bool CSplashWnd::MovePictureToDisplay(cairo_t* screen) {
    if (m_shown) return true;
    cairo_surface_t* target = cairo_get_target(screen);
    // Only an Xlib target has a display side to keep the pixels on; for others the caller draws
    // from m_picture.
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_XLIB) return false;
    cairo_surface_t* shown =
        cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR_ALPHA, m_pictureSize.x, m_pictureSize.y);
    if (cairo_surface_status(shown) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an error surface instead of null, and that too has to be destroyed.
        cairo_surface_destroy(shown);
        return false;
    }
    cairo_t* cr = cairo_create(shown);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    {
        // The inner block ends the wxWidgets context before cairo_destroy gives up the cairo
        // context it draws through.
        const std::unique_ptr<wxGraphicsContext> context(
            wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        context->DrawBitmap(m_picture, 0, 0, m_pictureSize.x, m_pictureSize.y);
    }
    cairo_destroy(cr);
    // Set only once the drawing is done, so each earlier failure leaves m_picture in place for the
    // fallback.
    m_shown = shown;
    m_picture = wxBitmap();  // the pixels are the display's to keep now
    return true;
}

void CSplashWnd::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    wxGraphicsContext* context = dc.GetGraphicsContext();
    cairo_t* screen = context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    // A repaint copies the picture from the display's side: the program keeps no pixels of it.
    if (screen && MovePictureToDisplay(screen)) {
        cairo_save(screen);
        // The surface has the unscaled size, so the scale is window over picture: 600 x 450 for a
        // 400 x 300 picture gives 1.5 both ways. Save and restore keep it from staying on the
        // paint context.
        cairo_scale(screen, double(size.x) / m_pictureSize.x, double(size.y) / m_pictureSize.y);
        cairo_set_source_surface(screen, m_shown, 0, 0);
        cairo_paint(screen);
        cairo_restore(screen);
        return;
    }
    // Unscaled, the picture is drawn as it is: a memory surface over it would copy its pixels once more.
    if (size == m_picture.GetSize()) {
        dc.DrawBitmap(m_picture, 0, 0);
        return;
    }
    // Reached only without a display surface and with a window size that differs from the
    // picture's, so the pixels are stretched to fit.
    wxMemoryDC source(m_picture);
    dc.StretchBlit(0, 0, size.x, size.y, &source, 0, 0, m_picture.GetWidth(), m_picture.GetHeight());
}

void CSplashWnd::OnTimer(wxTimerEvent&) { HideSplashScreen(); }
