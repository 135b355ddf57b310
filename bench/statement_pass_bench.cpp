// The statement pass at two sizes (10,000 and 100,000 statement lines) so its growth shows: a program of
// classes whose methods assign, compute, branch, loop and call, compiled once, then the pass run again
// over the compiled bodies.
#include <benchmark/benchmark.h>

#include "bench/statement_program.h"
#include "compiler/tests/test_back_end.h"

namespace {

void BM_StatementPass(benchmark::State& state) {
    CTestProject project;
    project.KeepUnused();  // the pass runs again over every body
    BuildStatementProgram(project, state.range(0), false);
    project.Compile();
    if (project.helper.GetErrorCount() > 0) state.SkipWithError("the generated program does not compile");
    for (auto _ : state) project.context.CompileStatements();
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                        benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_StatementPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
