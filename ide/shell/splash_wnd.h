// CSplashWnd: the borderless window with the start-up picture, centred on the screen while the IDE
// starts. It goes after 3 seconds or at the first key or mouse button, which it keeps for itself; it
// never holds up the main window.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CSplashWnd : public wxFrame {
public:
    static constexpr int kSplashImage = 366;
    static constexpr int kShowMs = 3000;

    // Shows the picture (resource 366 of the program's data folder) scaled by the display scale;
    // nothing when a splash window exists or the picture cannot be had.
    static void ShowSplashScreen(const std::string& dataFolder, double scale);
    // True (consumed) for a key or mouse button press while a splash window exists; the window goes.
    static bool PreTranslateAppMessage(const wxEvent& event);
    static CSplashWnd* GetInstance() { return s_instance; }

    ~CSplashWnd() override;

private:
    CSplashWnd(const wxBitmap& picture, double scale);
    void OnPaint(wxPaintEvent& event);
    // Moves the picture to a surface on the display's side like the screen's, once; false (and the
    // picture kept) when the screen is no display surface.
    bool MovePictureToDisplay(cairo_t* screen);
    void OnTimer(wxTimerEvent& event);
    // Destroys the window and repaints the main window at once.
    void HideSplashScreen();

    static CSplashWnd* s_instance;
    wxBitmap m_picture;                  // until the first paint has moved it to the display
    cairo_surface_t* m_shown = nullptr;  // the picture on the display's side, from the first paint on
    wxSize m_pictureSize;
    wxTimer m_timer;
};
