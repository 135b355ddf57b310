// The edit log buffer against a real multi-line text control (needs a display): the time to show a
// whole buffer of 1,000 and 5,000 lines, and the user-interface time spent per second while lines
// arrive at 2,000 and 10,000 a second with throttling.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "ui/edit_log_buffer.h"
#include "ui/wx_log_edit.h"

namespace {

bool EnsureApp() {
    static const bool started = [] {
        if (!std::getenv("DISPLAY")) return false;
        static char name[] = "quarr_bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }();
    return started;
}

struct LogWindow {
    LogWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "log", wxPoint(0, 0), wxSize(600, 400));
        edit = new wxTextCtrl(frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        frame->Show();
    }
    ~LogWindow() { frame->Destroy(); }
    wxFrame* frame;
    wxTextCtrl* edit;
};

const WCHAR kLine[] = u"d:\\work\\project\\源程序.tsq(120): warning 441: a line of build output";

void BM_EditLogRefresh(benchmark::State& state) {
    if (!EnsureApp()) {
        state.SkipWithError("no display");
        return;
    }
    LogWindow window;
    CWxLogEdit view(window.edit);
    const std::int64_t lines = state.range(0);
    CEditLogBuffer log(false, nullptr, 0);
    log.SetLineLimit(lines + 1);
    for (std::int64_t i = 0; i < lines; ++i) log.AddLine(nullptr, false, kLine);
    const std::int64_t length = static_cast<std::int64_t>(std::u16string_view(log.GetText()).size());
    for (auto _ : state) view.ShowText(log.GetText(), length);
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_EditLogRefresh)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One simulated second of lines arriving evenly on a fake clock; the time the adds and the refreshes
// take is the user-interface time per second.
void BM_EditLogThrottledStream(benchmark::State& state) {
    if (!EnsureApp()) {
        state.SkipWithError("no display");
        return;
    }
    LogWindow window;
    CWxLogEdit view(window.edit);
    const std::int64_t perSecond = state.range(0);
    double uiMs = 0;
    for (auto _ : state) {
        std::uint64_t microseconds = 0;
        CEditLogBuffer log(true, &view, 0, [&microseconds] { return microseconds / 1000; });
        const auto start = std::chrono::steady_clock::now();
        for (std::int64_t i = 0; i < perSecond; ++i) {
            microseconds += 1000000 / perSecond;
            log.AddLine(nullptr, false, kLine);
        }
        log.Refresh(true);
        uiMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ui_ms_per_second"] = uiMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EditLogThrottledStream)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
