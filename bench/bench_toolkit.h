// The toolkit for the benchmarks that open windows: started once, on the display; false without one.
#pragma once

#include <wx/app.h>
#include <wx/frame.h>

#include <chrono>
#include <cstdint>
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

// Update() and then the toolkit's loop until the window has handled a paint more than before (at most a
// quarter of a second): GTK paints on its frame clock, so Update() alone may paint nothing.
inline void UpdateAndAwaitPaint(wxWindow* window, const std::int64_t& paints) {
    const std::int64_t before = paints;
    window->Update();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (paints == before && std::chrono::steady_clock::now() < deadline) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->Yield(true);
    }
}

// Lets the toolkit finish what the steps before left behind: pending events, idle work (a control may
// style text and invalidate itself when idle), the paints of the frame's windows, and the display
// server's drawing of them (wxGTK's Update() waits for the server before it paints). A step timed after
// this pays for its own work only, whichever side ran before it.
inline void SettleToolkit(wxWindow* frame) {
    constexpr int kMaxRounds = 20;
    for (int round = 0; round < kMaxRounds; ++round) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        const bool moreIdle = wxTheApp->ProcessIdle();
        frame->Update();
        if (!moreIdle && !wxTheApp->Pending()) break;
    }
    frame->Update();
}
