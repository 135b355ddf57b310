// The start-up picture.
#include "ide/shell/splash_wnd.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <cmath>

#include "ui/resource_images.h"

CSplashWnd* CSplashWnd::s_instance = nullptr;

CSplashWnd::CSplashWnd(const wxBitmap& picture, double scale)
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition,
              wxSize(static_cast<int>(std::lround(picture.GetWidth() * scale)),
                     static_cast<int>(std::lround(picture.GetHeight() * scale))),
              wxBORDER_NONE | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP),
      m_picture(picture),
      m_timer(this) {
    s_instance = this;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
    Bind(wxEVT_TIMER, &CSplashWnd::OnTimer, this);
    Centre(wxBOTH);
    m_timer.StartOnce(kShowMs);
}

CSplashWnd::~CSplashWnd() {
    m_timer.Stop();
    if (s_instance == this) s_instance = nullptr;
}

void CSplashWnd::ShowSplashScreen(const std::string& dataFolder, double scale) {
    if (s_instance) return;
    const wxBitmap picture = LoadResourceImage(dataFolder, kSplashImage);
    if (!picture.IsOk()) return;
    auto* splash = new CSplashWnd(picture, scale > 0 ? scale : 1.0);
    splash->Show();
    splash->Update();
}

bool CSplashWnd::PreTranslateAppMessage(const wxEvent& event) {
    if (!s_instance) return false;
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_CHAR_HOOK && type != wxEVT_LEFT_DOWN &&
        type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN)
        return false;
    s_instance->HideSplashScreen();
    return true;
}

void CSplashWnd::HideSplashScreen() {
    m_timer.Stop();
    s_instance = nullptr;
    Destroy();
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
        if (main != this) main->Update();
}

void CSplashWnd::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    // Unscaled, the picture is drawn as it is: a memory surface over it would copy its pixels once more.
    if (size == m_picture.GetSize()) {
        dc.DrawBitmap(m_picture, 0, 0);
        return;
    }
    wxMemoryDC source(m_picture);
    dc.StretchBlit(0, 0, size.x, size.y, &source, 0, 0, m_picture.GetWidth(), m_picture.GetHeight());
}

void CSplashWnd::OnTimer(wxTimerEvent&) { HideSplashScreen(); }
