// Starting the toolkit for the GUI tests, pumping events and taking screenshots.
#include "ui/tests/gui_test.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cstdlib>

#include "ui/ui_app.h"

bool EnsureGuiApp() {
    static const bool started = [] {
        wxApp::SetInstance(new CUiApp);
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        if (!wxEntryStart(argc, argv)) return false;
        delete wxLog::SetActiveTarget(new wxLogStderr);
        return wxTheApp->CallOnInit();
    }();
    return started;
}

void PumpEvents() {
    for (int round = 0; round < 5; ++round) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxYield();
        wxMilliSleep(5);
    }
}

void GuiTest::SetUp() {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: the GUI tests run under Xvfb (make test)";
    ASSERT_TRUE(EnsureGuiApp());
}

wxImage CaptureClientArea(wxWindow* window) {
    window->Refresh(false);
    window->Update();
    PumpEvents();
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxClientDC client(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    return bitmap.ConvertToImage();
}

wxImage CaptureScreenArea(wxWindow* window) {
    // Without a window manager a top-level window that takes the focus is raised over popups: bring the
    // window to the front first.
    window->Raise();
    if (window->IsTopLevel() && !window->IsKindOf(wxCLASSINFO(wxTopLevelWindow))) {
        // A popup is mapped anew, which puts it on top.
        window->Hide();
        window->Show();
    }
    window->Refresh(false);
    window->Update();
    for (int round = 0; round < 10; ++round) {
        PumpEvents();
        wxMilliSleep(20);
    }
    const wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
}
