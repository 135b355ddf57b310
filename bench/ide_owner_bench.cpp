// The IDE's work between events and its saves: one idle pass with 1 and 5 plug-ins loaded (the test
// plug-in, whose idle tick writes an output line), writing out 10,000 and 40,000 queued debug lines,
// and saving a text table of 1 MB and 4 MB that keeps 3 backups.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/text_property_table.h"
#include "bench/bench_folder.h"
#include "ide/shell/app_file_save.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/console_run.h"
#include "ide/shell/ide_startup.h"
#include "ide/shell/idle_pass.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "port/os_path.h"

namespace fs = std::filesystem;

namespace {

class CDiscardingSink : public IOutputSink {
public:
    void AddOutputLine(int, int, const COutputLine&) override {}
};

class CNoBoxes : public IMessageBoxHost {
public:
    int ShowSystemMessageBox(const WCHAR*, const WCHAR*, long) override { return 0; }
    void ShowDetailMessageBox(const WCHAR*, const WCHAR*, int) override {}
};

void BM_IdlePass(benchmark::State& state) {
    CBenchFolder folder;
    fs::create_directories(folder.Path() / "root/bin");
    fs::create_directories(folder.Path() / "root/plugins");
    for (int i = 0; i < state.range(0); ++i)
        fs::copy_file(fs::path(QUARR_TEST_PLUGIN_DIR) / "good_alpha.tcm_f_64",
                      folder.Path() / "root/plugins" / ("alpha" + std::to_string(i) + ".tcm_f_64"));
    CDiscardingSink sink;  // outlives the host, whose libraries report their unloading
    CQuarrDevHost host;
    host.SetOutputSink(&sink);
    host.Folders().Init(folder.Stored("root/bin").GetText(), folder.Stored("user").GetText());
    CWString report;
    host.LoadPlugins(report);
    CConsoleWindows windows;
    CIdeStartup startup(host, windows);
    CSteadyIdleClock clock;
    CIdlePass idle(host, startup, clock);
    for (auto _ : state) idle.OnIdle(0);
    state.counters["plugins"] = static_cast<double>(host.GetPluginCount());
    state.SetLabel("time per pass");
}
BENCHMARK(BM_IdlePass)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_FlushDebugOutput(benchmark::State& state) {
    CDiscardingSink sink;  // outlives the host, whose libraries report their unloading
    CQuarrDevHost host;
    host.SetOutputSink(&sink);
    const int lines = static_cast<int>(state.range(0));
    GetGlobalSetting().maxNumStatLines = lines;  // every line queued waits to be written
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < lines; ++i) host.QueueDebugOutput(u"debugger", i, 0, i, 0, u"变量 a = 12 (整数)");
        state.ResumeTiming();
        host.FlushDebugOutput();
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FlushDebugOutput)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_SaveTableWithBackups(benchmark::State& state) {
    CBenchFolder folder;
    CUniqueTextPropertyTable table;
    CWString key, value;
    // About 64 bytes an entry.
    const std::int64_t entries = state.range(0) * (1 << 20) / 64;
    for (std::int64_t i = 0; i < entries; ++i)
        table.GetStore()->Set(key.Format(u"entry%I64d", i).GetText(),
                              value.Format(u"value %I64d 数值 abcdefgh", i).GetText());
    const CWString path = folder.Stored("table.qprj");
    CQuarrDevHost host;
    CNoBoxes boxes;
    CAppMessages messages(host, boxes);
    GetGlobalSetting().docSaveBackCount = 3;
    int turn = 0;
    for (auto _ : state) {
        table.GetStore()->Set(u"turn", value.Format(u"%d", ++turn).GetText());  // new bytes every time
        SaveTableWithBackup(messages, table, path.GetText(), true, false);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(fs::file_size(ToOsPath(path.GetText()))));
}
BENCHMARK(BM_SaveTableWithBackups)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
