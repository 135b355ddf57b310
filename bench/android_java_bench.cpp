// The Java class generator at two sizes (10,000 and 100,000 statement lines) so its growth shows, on a
// program of classes whose methods assign, compute, branch, loop and call: its throughput (the Java text
// of a compiled program, once per iteration), and the front end plus Java generation against javac of
// the output with the runtime library's Java, against the stub Android API of the tests.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "bench/statement_program.h"
#include "platforms/android/tests/java_compile_check.h"
#include "platforms/android/tests/java_generator_fixture.h"

namespace {

// The generated program's document: the last one of the project.
CPrgDocData* ProgramDocument(JavaGeneratorProject& project) {
    return project.project.documents.GetAt(project.project.documents.GetCount() - 1).data;
}

void BM_JavaGenerator(benchmark::State& state) {
    JavaGeneratorProject project;
    BuildStatementProgram(project.project, state.range(0), false);
    project.Compile();
    if (project.compiler.GetErrorCount() > 0) state.SkipWithError("the generated program does not compile");
    CPrgDocData* document = ProgramDocument(project);
    std::int64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const GeneratedJava& java : project.Generate(document)) lines += static_cast<std::int64_t>(java.lines.size());
        benchmark::DoNotOptimize(lines);
    }
    state.counters["java_lines"] = static_cast<double>(lines);
    state.counters["java_lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_JavaGenerator)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What an Android build spends before the Java tools (the front end and the Java text of the program)
// against javac of that text with the runtime library's Java; medians of three. Goal: a ratio of 0.1 or
// less at both sizes, and the generation growing at most 11 times from the small size to the large one.
void BM_JavaGenerationAgainstJavac(benchmark::State& state) {
    if (!CanCompileJava()) {
        state.SkipWithError("javac or the stub Android API is missing");
        return;
    }
    CBenchFolder folder;
    const std::int64_t sizes[2] = {10000, 100000};
    ReportAgainstAnchor(state, 0.1, sizes, [&](std::int64_t size) {
        std::vector<double> generation, javac;
        for (int run = 0; run < 3; ++run) {
            const std::filesystem::path sources = folder.Path() / ("src" + std::to_string(run));
            std::vector<std::filesystem::path> files;
            generation.push_back(Seconds([&] {
                JavaGeneratorProject project;
                BuildStatementProgram(project.project, size, false);
                project.Compile();
                files = WriteProgramJava(project, ProgramDocument(project), sources);
            }));
            javac.push_back(Seconds([&] {
                const std::string failure = CompileJava(files, folder.Path() / ("javac" + std::to_string(run)));
                if (!failure.empty()) state.SkipWithError(failure.substr(0, 2000).c_str());
            }));
        }
        return AnchorMeasure{Median(generation), Median(javac)};
    });
}

BENCHMARK(BM_JavaGenerationAgainstJavac)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
