// The toolkit for the benchmarks that open windows: started once, on the display; false without one.
#pragma once

#include <wx/app.h>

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
