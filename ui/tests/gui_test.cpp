// Starting the toolkit for the GUI tests, pumping events and taking screenshots.
#include "ui/tests/gui_test.h"
#include "ui/tests/toolkit_queries.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

#include "port/toolkit_symbol.h"
#include "ui/ui_app.h"

// Starts the toolkit once per process and gives the GUI tests what they need on top of it: event
// pumping, screenshots, and a few facts read straight from GTK and X11. The fixture's SetUp skips
// a test without a display and otherwise goes through the start. The captures pump events first so
// that painting is finished before pixels are read. Toolkit functions are looked up by name at run
// time, and a failed lookup gives a fallback answer instead of a crash.
bool EnsureGuiApp() {
    // The static runs the start only once and keeps its result, so a failed start is not tried
    // again.
    static const bool started = [] {
        wxApp::SetInstance(new CUiApp);
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        if (!wxEntryStart(argc, argv)) return false;
        // SetActiveTarget hands back the previous target, which the caller then owns. Logging to
        // stderr keeps log messages from opening dialogs that would block a test.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        // wxEntryStart does not run the application's OnInit, so it is called here.
        return wxTheApp->CallOnInit();
    }();
    return started;
}

void PumpEvents() {
    // Nothing to pump before the toolkit started: a fixture skipped for want of a display still tears down.
    if (!wxTheApp) return;
    // Handling one event can queue others, and replies from the display server take time, so one
    // pass is not enough.
    for (int round = 0; round < 5; ++round) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxYield();
        wxMilliSleep(5);
    }
}

void GuiTest::SetUp() {
    // The skip returns from SetUp at once, so the toolkit is not started without a display.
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
        // The inner scope destroys the memory DC, which releases the bitmap before it is
        // converted.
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
    // Each round sleeps 25 ms in PumpEvents and 20 ms here, giving the screen at least 450 ms to
    // settle.
    for (int round = 0; round < 10; ++round) {
        PumpEvents();
        wxMilliSleep(20);
    }
    return CaptureScreenRect(window->GetScreenRect());
}

// Pixels come from the screen itself, so anything lying over the rectangle is captured too.
wxImage CaptureScreenRect(const wxRect& rect) {
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
}

int ListRowHeight(wxListBox* list) {
    // Matches the memory layout of GdkRectangle, which GTK fills through the pointer.
    struct Rectangle {
        int x, y, width, height;
    };
    using NewFirstPath = void* (*)();
    using FreePath = void (*)(void* path);
    using BackgroundArea = void (*)(void* view, void* path, void* column, Rectangle* area);
    const auto newPath = ToolkitSymbol<NewFirstPath>("gtk_tree_path_new_first");
    const auto freePath = ToolkitSymbol<FreePath>("gtk_tree_path_free");
    const auto area = ToolkitSymbol<BackgroundArea>("gtk_tree_view_get_background_area");
    // A height of 0 means that it could not be determined.
    if (!list || !list->m_treeview || !newPath || !freePath || !area) return 0;
    // The path belongs to the caller and is freed once the area is read. No column is given, as
    // only the height is used.
    void* first = newPath();
    Rectangle row{};
    area(list->m_treeview, first, nullptr, &row);
    freePath(first);
    return row.height;
}

// True means a test could disturb, or be disturbed by, another program's clipboard. Where this
// cannot be determined the answer is true as well. It is worked out at the first call and kept.
bool ClipboardIsShared() {
    static const bool shared = [] {
        using DefaultDisplay = void* (*)();
        using XDisplayOf = void* (*)(void* display);
        using InternAtom = unsigned long (*)(void* xDisplay, const char* name, int onlyIfExists);
        using SelectionOwner = unsigned long (*)(void* xDisplay, unsigned long selection);
        using OwnWindow = void* (*)(void* display, unsigned long window);
        using TypeName = const char* (*)(void* instance);
        const auto defaultDisplay = ToolkitSymbol<DefaultDisplay>("gdk_display_get_default");
        const auto xDisplayOf = ToolkitSymbol<XDisplayOf>("gdk_x11_display_get_xdisplay");
        const auto typeName = ToolkitSymbol<TypeName>("g_type_name_from_instance");
        const auto internAtom = ToolkitSymbol<InternAtom>("XInternAtom");
        const auto owner = ToolkitSymbol<SelectionOwner>("XGetSelectionOwner");
        const auto ownWindow = ToolkitSymbol<OwnWindow>("gdk_x11_window_lookup_for_display");
        // EnsureGuiApp comes first because there is no default display to ask about until the
        // toolkit has started.
        if (!EnsureGuiApp() || !defaultDisplay || !xDisplayOf || !typeName || !internAtom || !owner || !ownWindow)
            return true;
        void* display = defaultDisplay();
        // Another backend (a Wayland session) has the user's clipboard and no X selections to ask.
        if (!display || std::string(typeName(display)) != "GdkX11Display") return true;
        void* x = xDisplayOf(display);
        // An owner of 0 means that nobody holds the selection; a running clipboard manager counts
        // as sharing.
        if (!x || owner(x, internAtom(x, "CLIPBOARD_MANAGER", 0)) != 0) return true;
        const unsigned long clip = owner(x, internAtom(x, "CLIPBOARD", 0));
        // An unowned clipboard, or one held by a window of this process, is not shared.
        return clip != 0 && !ownWindow(display, clip);
    }();
    return shared;
}
