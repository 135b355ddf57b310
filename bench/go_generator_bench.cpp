// The Go generator at two sizes (10,000 and 100,000 statement lines) so its growth shows, on a program of
// classes whose methods assign, compute, branch, loop and call: its throughput (Go text of a compiled
// program, once per iteration), and the front end plus Go generation against go build of the output.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <random>
#include <string>

#include "bench/bench_folder.h"
#include "bench/go_build_program.h"
#include "model/prg_element.h"

namespace {

void BM_GoGenerator(benchmark::State& state) {
    GoGeneratorProject project;
    project.Add(kGoBenchRuntimeProgram, u"demo\\runtime.tsq");
    CPrgDocData* document = project.Add(GoBenchProgramText(state.range(0)), u"demo\\app.tsq");
    project.Compile();
    if (!document || project.helper.GetErrorCount() > 0)
        state.SkipWithError("the generated program does not compile");
    std::int64_t lines = 0;
    for (auto _ : state) {
        GoGenerationState generation;
        generation.helper = &project.helper;
        CGenCodeWriter writer;
        CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t i = 1; i < top.GetCount(); ++i) {
            CPSGoClassGenerator generator(generation, top.GetAt(i));
            generator.GenerateClass(writer);
        }
        lines = writer.GetLineCount();
        benchmark::DoNotOptimize(writer.GetText().GetText());
    }
    state.counters["go_lines"] = static_cast<double>(lines);
    state.counters["go_lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_GoGenerator)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a server build spends before the Go tools (the program read, the front end, the Go text) against
// go build of that text. A first, unmeasured build puts the standard library and the runtime module into
// the Go cache. Counters: both times in seconds per iteration and their ratio (the goal: 0.1 or less).
void BM_GoGenerationAgainstGoBuild(benchmark::State& state) {
    const std::u16string program = GoBenchProgramText(state.range(0));
    CBenchFolder folder;
    std::mt19937_64 nonces{std::random_device{}()};
    std::map<std::string, std::u16string> files;
    std::string failure = GenerateGoFiles(program, files);
    if (failure.empty()) failure = BuildGoFiles(files, folder.Path(), nonces);
    if (!failure.empty()) {
        state.SkipWithError(failure.substr(0, 2000).c_str());
        return;
    }
    double generationSeconds = 0, buildSeconds = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        files.clear();
        failure = GenerateGoFiles(program, files);
        generationSeconds += SecondsSince(started);
        state.PauseTiming();
        const auto building = std::chrono::steady_clock::now();
        if (failure.empty()) failure = BuildGoFiles(files, folder.Path(), nonces);
        buildSeconds += SecondsSince(building);
        state.ResumeTiming();
        if (!failure.empty()) {
            state.SkipWithError(failure.substr(0, 2000).c_str());
            break;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["front_end_and_generation_s"] = generationSeconds / iterations;
    state.counters["go_build_s"] = buildSeconds / iterations;
    state.counters["ratio"] = generationSeconds / buildSeconds;
}

BENCHMARK(BM_GoGenerationAgainstGoBuild)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
