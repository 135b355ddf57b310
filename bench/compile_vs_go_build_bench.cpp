// What a server build spends before the Go tools against go build itself, at 10,000 and 100,000 statement
// lines of the generated server program: the front end plus the Go generation of the loaded program
// against go build of its output with an empty Go cache (a fresh temporary GOCACHE per build,
// GOFLAGS=-count=1), in pairs of a compile and go build of its output, medians of each. The pairs come
// in rounds that take the sizes in turn, so that a slower stretch of the loaded machine falls on both
// sizes alike, and each timed compile follows an untimed compile of the same program (the first round's
// measures the peaks), so that it does not meet the caches and the heap as go build or the other size
// left them. The ratio is of wall-clock times, both sides alike; the growth is the median of the rounds'
// growths of the compile's CPU time in its thread, which the other processes' turns do not stretch.
// Goals: the compile takes at most 10 % of go build at both sizes, grows at most 11 times from the small
// size to the large, and its peak resident size (the loaded model included) is at most twice that of the
// loaded model. Prints "goal met" when every goal holds in the run, else "goal not met" and one line per
// goal missed.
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
    std::vector<double> compiles, compileCpu, builds;  // seconds per timed pair
    double modelBytes = 0, compileBytes = 0;
};

struct CompileTimes {
    double wall = 0, cpu = 0;
};

// Loads the program and, with measurePeaks, measures the peaks: of the load over the resident size
// before it, and of the front end plus generation over the same base. The compile's times (the load not
// timed); the Go files and the failure through the arguments.
CompileTimes CompileOnce(const std::u16string& program, std::map<std::string, std::u16string>& files,
                         SizeFigures& figures, bool measurePeaks, std::string& failure) {
    files.clear();
    if (measurePeaks) ResetPeakResidentBytes();
    const std::int64_t base = GetResidentBytes();
    GoBenchBuild build(program);
    if (measurePeaks) {
        figures.modelBytes = static_cast<double>(GetPeakResidentBytes() - base);
        ResetPeakResidentBytes();
    }
    CompileTimes times;
    times.cpu = CpuSeconds([&] { times.wall = Seconds([&] { failure = build.Generate(files); }); });
    if (measurePeaks) figures.compileBytes = static_cast<double>(GetPeakResidentBytes() - base);
    return times;
}

// One round: at each size in turn an untimed compile, a timed compile and go build of its output. The
// failure text, or the empty text.
std::string MeasureRound(const std::u16string (&programs)[2], bool measurePeaks,
                         const std::filesystem::path& folder, std::mt19937_64& nonces, SizeFigures (&at)[2]) {
    const std::filesystem::path cache = folder / "gocache";
    const std::string environment = "GOCACHE='" + cache.string() + "' GOFLAGS='-mod=mod -count=1'";
    std::string failure;
    for (int k = 0; k < 2 && failure.empty(); ++k) {
        std::map<std::string, std::u16string> files;
        CompileOnce(programs[k], files, at[k], measurePeaks, failure);
        if (!failure.empty()) break;
        const CompileTimes compile = CompileOnce(programs[k], files, at[k], false, failure);
        if (!failure.empty()) break;
        std::filesystem::remove_all(cache);
        const double build = Seconds([&] { failure = BuildGoFiles(files, folder, nonces, environment); });
        std::filesystem::remove_all(cache);
        at[k].compiles.push_back(compile.wall);
        at[k].compileCpu.push_back(compile.cpu);
        at[k].builds.push_back(build);
    }
    return failure;
}

void BM_CompileVsGoBuild(benchmark::State& state) {
    CBenchFolder folder;
    std::mt19937_64 nonces{std::random_device{}()};
    const std::u16string programs[2] = {GoBenchProgramText(kSizes[0]), GoBenchProgramText(kSizes[1])};
    SizeFigures at[2];
    for (auto _ : state)
        for (int pair = 0; pair < kPairs; ++pair) {
            const std::string failure = MeasureRound(programs, pair == 0, folder.Path(), nonces, at);
            if (!failure.empty()) {
                state.SkipWithError(failure.substr(0, 2000).c_str());
                return;
            }
        }
    std::vector<std::string> missed;
    char line[200];
    for (int k = 0; k < 2; ++k) {
        const std::string size = std::to_string(kSizes[k]);
        const double compile = MedianOf(at[k].compiles), goBuild = MedianOf(at[k].builds);
        const double ratio = compile / goBuild;
        const double peak = at[k].modelBytes > 0 ? at[k].compileBytes / at[k].modelBytes : 0;
        state.counters["compile_s_" + size] = compile;
        state.counters["compile_cpu_s_" + size] = MedianOf(at[k].compileCpu);
        state.counters["go_build_s_" + size] = goBuild;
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
    const double growth = MedianGrowth(at[0].compileCpu, at[1].compileCpu);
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
