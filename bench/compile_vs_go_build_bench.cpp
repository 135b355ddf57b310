// What a server build spends before the Go tools against go build itself, at 10,000 and 100,000 statement
// lines of the generated server program: the front end plus the Go generation of the loaded program
// against go build of its output with an empty Go cache (a fresh temporary GOCACHE per build,
// GOFLAGS=-count=1), in interleaved pairs, medians of each. Goals: the compile takes at most 10 % of go
// build at both sizes, grows at most 11 times from the small size to the large, and its peak resident
// size (the loaded model included) is at most twice that of the loaded model. Prints "goal met" when
// every goal holds in the run, else "goal not met" and one line per goal missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "bench/go_build_program.h"
#include "port/process_memory.h"

namespace {

constexpr std::int64_t kSizes[2] = {10000, 100000};
constexpr int kPairs = 3;
constexpr double kGoalRatio = 0.10;
constexpr double kGoalGrowth = 11;
constexpr double kGoalPeak = 2;

struct SizeFigures {
    double compile = 0, goBuild = 0;  // median seconds
    double modelBytes = 0, compileBytes = 0;
    std::string failure;
};

// Loads the program and measures the peaks: of the load over the resident size before it, and of the
// front end plus generation over the same base. The compile's time, the Go files and the failure.
double CompileOnce(const std::u16string& program, std::map<std::string, std::u16string>& files,
                   SizeFigures& figures, bool measurePeaks) {
    files.clear();
    if (measurePeaks) ResetPeakResidentBytes();
    const std::int64_t base = GetResidentBytes();
    GoBenchBuild build(program);
    if (measurePeaks) {
        figures.modelBytes = static_cast<double>(GetPeakResidentBytes() - base);
        ResetPeakResidentBytes();
    }
    double seconds = Seconds([&] { figures.failure = build.Generate(files); });
    if (measurePeaks) figures.compileBytes = static_cast<double>(GetPeakResidentBytes() - base);
    return seconds;
}

SizeFigures MeasureSize(std::int64_t lines, const std::filesystem::path& folder, std::mt19937_64& nonces) {
    const std::u16string program = GoBenchProgramText(lines);
    const std::filesystem::path cache = folder / "gocache";
    const std::string environment = "GOCACHE='" + cache.string() + "' GOFLAGS='-mod=mod -count=1'";
    SizeFigures figures;
    std::vector<double> compiles, builds;
    std::map<std::string, std::u16string> files;
    for (int pair = 0; pair < kPairs && figures.failure.empty(); ++pair) {
        compiles.push_back(CompileOnce(program, files, figures, pair == 0));
        if (!figures.failure.empty()) break;
        std::filesystem::remove_all(cache);
        builds.push_back(
            Seconds([&] { figures.failure = BuildGoFiles(files, folder, nonces, environment); }));
    }
    std::filesystem::remove_all(cache);
    if (!figures.failure.empty()) return figures;
    figures.compile = MedianOf(compiles);
    figures.goBuild = MedianOf(builds);
    return figures;
}

void BM_CompileVsGoBuild(benchmark::State& state) {
    CBenchFolder folder;
    std::mt19937_64 nonces{std::random_device{}()};
    SizeFigures at[2];
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) {
            at[k] = MeasureSize(kSizes[k], folder.Path(), nonces);
            if (!at[k].failure.empty()) {
                state.SkipWithError(at[k].failure.substr(0, 2000).c_str());
                return;
            }
        }
    std::vector<std::string> missed;
    char line[200];
    for (int k = 0; k < 2; ++k) {
        const std::string size = std::to_string(kSizes[k]);
        const double ratio = at[k].compile / at[k].goBuild;
        const double peak = at[k].modelBytes > 0 ? at[k].compileBytes / at[k].modelBytes : 0;
        state.counters["compile_s_" + size] = at[k].compile;
        state.counters["go_build_s_" + size] = at[k].goBuild;
        state.counters["ratio_" + size] = ratio;
        state.counters["model_MB_" + size] = at[k].modelBytes / 1e6;
        state.counters["compile_peak_MB_" + size] = at[k].compileBytes / 1e6;
        state.counters["peak_x_model_" + size] = peak;
        if (ratio > kGoalRatio) {
            std::snprintf(line, sizeof line, "compile against go build at %s lines: %.3f, goal at most %.2f",
                          size.c_str(), ratio, kGoalRatio);
            missed.emplace_back(line);
        }
        if (peak <= 0 || peak > kGoalPeak) {
            std::snprintf(line, sizeof line,
                          "compile peak against the loaded model at %s lines: %.2f, goal at most %.1f%s",
                          size.c_str(), peak, kGoalPeak, peak <= 0 ? " (the peak is not measured here)" : "");
            missed.emplace_back(line);
        }
    }
    const double growth = at[1].compile / at[0].compile;
    state.counters["growth"] = growth;
    if (growth > kGoalGrowth) {
        std::snprintf(line, sizeof line, "compile growth from %lld to %lld lines: %.2f, goal at most %.0f",
                      static_cast<long long>(kSizes[0]), static_cast<long long>(kSizes[1]), growth,
                      kGoalGrowth);
        missed.emplace_back(line);
    }
    state.counters["goals_met"] = missed.empty() ? 1 : 0;
    std::printf("CompileVsGoBuild: %s\n", missed.empty() ? "goal met" : "goal not met");
    for (const std::string& goal : missed) std::printf("CompileVsGoBuild: goal not met: %s\n", goal.c_str());
    std::fflush(stdout);
}

BENCHMARK(BM_CompileVsGoBuild)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
