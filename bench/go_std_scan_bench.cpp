// The standard-package scan that every server build runs over the Go SDK's "src" tree: Debian's Go,
// one subtree (crypto) and the whole tree, so that the growth with the tree's size shows.
#include <benchmark/benchmark.h>

#include "platforms/server/go_sdk_info.h"
#include "port/os_path.h"

namespace {

void StandardPackageScan(benchmark::State& state, const char* subtree) {
    GoSdkInfo sdk;
    if (!sdk.Locate(u"", u"", true)) {
        state.SkipWithError("Debian's Go is not installed");
        return;
    }
    CWString source;
    source.InitConcatText(CWString(sdk.GetRoot()), FromOsPath(std::string("src/") + subtree).c_str());
    for (auto _ : state) {
        sdk.ScanStandardPackages(source.GetText());
        benchmark::DoNotOptimize(sdk.GetStandardPackages().GetCount());
    }
    state.counters["packages"] = static_cast<double>(sdk.GetStandardPackages().GetCount());
}

}  // namespace

BENCHMARK_CAPTURE(StandardPackageScan, crypto, "crypto")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StandardPackageScan, whole_tree, "")->Unit(benchmark::kMillisecond);
