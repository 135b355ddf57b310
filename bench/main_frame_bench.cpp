// The main window's costs: the command states of one idle update with 40 and 80 plug-ins of 200
// buttons each (every button asked through the routing), and building the frame with 10 and 20 plug-in
// tool bars (needs a display; skipped without one).
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <memory>

#include "bench/bench_toolkit.h"
#include "ide/shell/main_frame.h"
#include "ide/tests/fake_frame_host.h"

namespace {

// Libraries of 200 buttons each, every one on the tool bar with an image.
std::vector<std::unique_ptr<CFakeCommandLib>> MakeLibraries(int count) {
    std::vector<std::unique_ptr<CFakeCommandLib>> libs;
    for (int i = 0; i < count; ++i) {
        libs.push_back(std::make_unique<CFakeCommandLib>());
        std::vector<CComCommandRecord> buttons;
        for (int j = 0; j < kMaxProviderButtons; ++j)
            buttons.push_back(
                MenuButton(j + 1, kCommandFlagInMainMenu | kCommandFlagOnToolbar, u"命令", 1, u"", j % 4));
        libs.back()->SetButtons(std::move(buttons), CFakeFrameHost::kStripId);
    }
    return libs;
}

std::vector<CComObject*> Components(const std::vector<std::unique_ptr<CFakeCommandLib>>& libs) {
    std::vector<CComObject*> out;
    for (const auto& lib : libs) out.push_back(lib.get());
    return out;
}

void BM_IdleCommandStates(benchmark::State& state) {
    const auto libs = MakeLibraries(static_cast<int>(state.range(0)));
    CFakeFrameHost host;
    host.Collect(Components(libs));
    for (auto _ : state) {
        for (std::size_t k = 0; k < host.commands.GetToolbarProviders().size(); ++k)
            for (int j = 0; j < kMaxProviderButtons; ++j) {
                CCommandState command{};
                benchmark::DoNotOptimize(
                    host.commands.Route(MakePluginCommandId(static_cast<int>(k), j), &command, host));
            }
        for (const auto& lib : libs) lib->queried.clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kMaxProviderButtons);
}
BENCHMARK(BM_IdleCommandStates)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

void BM_FrameBuild(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    const auto libs = MakeLibraries(static_cast<int>(state.range(0)));
    CFakeFrameHost host;
    host.Collect(Components(libs));
    for (auto _ : state) {
        auto* frame = new CMainFrame(host, true);
        frame->CreateFrame();
        state.PauseTiming();
        frame->Destroy();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameBuild)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
