// The whole front end at two sizes (10,000 and 100,000 statement lines) so its growth shows: a generated
// program reached from its startup method, compiled from fresh elements in every iteration. Reports the
// statement lines per second and each pass's share of the compile ("decl<n>" and "main<n>" by position
// in the two pass sequences).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/statement_program.h"
#include "compiler/tests/test_back_end.h"

namespace {

void BM_FrontEnd(benchmark::State& state) {
    CPassTimings timings;
    std::vector<double> declaration, main;
    for (auto _ : state) {
        state.PauseTiming();
        auto project = std::make_unique<CTestProject>();
        BuildStatementProgram(*project, state.range(0), true);
        project->context.passTimings = &timings;
        state.ResumeTiming();
        const bool compiled = project->Compile();
        state.PauseTiming();
        if (!compiled) {
            state.SkipWithError("the generated program does not compile");
            break;
        }
        declaration.resize(std::max(declaration.size(), timings.declarationSteps.size()));
        main.resize(std::max(main.size(), timings.mainSteps.size()));
        for (std::size_t i = 0; i < timings.declarationSteps.size(); ++i)
            declaration[i] += timings.declarationSteps[i];
        for (std::size_t i = 0; i < timings.mainSteps.size(); ++i) main[i] += timings.mainSteps[i];
        project.reset();  // the release of the program is not the front end's
        state.ResumeTiming();
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    const double total = std::accumulate(declaration.begin(), declaration.end(), 0.0) +
                         std::accumulate(main.begin(), main.end(), 0.0);
    if (total <= 0) return;
    for (std::size_t i = 0; i < declaration.size(); ++i)
        state.counters["decl" + std::to_string(i + 1) + "%"] = 100.0 * declaration[i] / total;
    for (std::size_t i = 0; i < main.size(); ++i)
        state.counters["main" + std::to_string(i + 1) + "%"] = 100.0 * main[i] / total;
}

BENCHMARK(BM_FrontEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
