// The toolkit for the benchmarks that open windows: started once, on the display; false without one.
#pragma once

#include <wx/app.h>
#include <wx/frame.h>

#include <cstdlib>

inline bool StartBenchToolkit() {
    static const bool started = [] {
        if (!std::getenv("DISPLAY")) return false;
        wxApp::SetInstance(new wxApp);
        static char name[] = "quarr_bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        return wxEntryStart(argc, argv) && wxTheApp && wxTheApp->CallOnInit();
    }();
    return started;
}

// A shown 1200 x 800 frame at the screen's corner for a benchmark's windows; the caller destroys it.
inline wxFrame* ShowBenchFrame(const char* title) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(1200, 800));
    frame->Show();
    return frame;
}
