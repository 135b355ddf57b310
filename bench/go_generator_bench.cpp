// The Go generator at two sizes (10,000 and 100,000 statement lines) so its growth shows, on a program of
// classes whose methods assign, compute, branch, loop and call: its throughput (Go text of a compiled
// program, once per iteration), and the front end plus Go generation against go build of the output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "bench/bench_folder.h"
#include "model/prg_element.h"
#include "platforms/server/tests/go_generator_fixture.h"

namespace {

constexpr std::int64_t kLinesPerMethod = 50;
constexpr std::int64_t kMethodsPerClass = 20;

std::u16string Digits(std::int64_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// One class of methods in the text form, each method about kLinesPerMethod statement lines.
std::u16string ClassText(std::int64_t index, std::int64_t methods) {
    std::u16string text =
        u"类 C" + Digits(index) + u" <公开 基础类 = demo.base.对象>\n{\n    变量 total <类型 = 整数>\n";
    for (std::int64_t m = 0; m < methods; ++m) {
        text += u"    方法 M" + Digits(m) + u" <公开 类型 = 整数>\n    参数 n <类型 = 整数>\n    {\n";
        text +=
            u"        变量 x <类型 = 整数>\n        变量 y <类型 = 整数>\n        变量 i <类型 = 整数>\n     "
            u"   x = n\n";
        const std::u16string callee = u"M" + Digits(m > 0 ? m - 1 : 0);
        for (std::int64_t line = 2; line < kLinesPerMethod; line += 6) {
            text +=
                u"        x = x + y * 2 - n\n        如果 (x > y && y != 0)\n        {\n            y = y - "
                u"1\n        }\n";
            text += u"        循环 (0, n, i, 1)\n        {\n            total = total + i % 3\n        }\n";
            text += u"        y = " + callee + u" (x)\n";
        }
        text += u"        返回 (x)\n    }\n";
    }
    return text + u"}\n";
}

constexpr char16_t kRuntimeProgram[] =
    u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.base <@允许包名不同 = 真>\n\n类 对象 <公开 @别名 = "
    u"\"quarr.CObject\">\n{\n}\n";

// The program of about `lines` statement lines; its startup method calls the last method of every class,
// so that the front end keeps the whole program.
std::u16string ProgramText(std::int64_t lines) {
    const std::int64_t methods = lines / kLinesPerMethod;
    std::u16string program = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.app\n\n";
    std::u16string calls;
    for (std::int64_t c = 0; c * kMethodsPerClass < methods; ++c) {
        const std::int64_t count = std::min(kMethodsPerClass, methods - c * kMethodsPerClass);
        program += ClassText(c, count);
        calls += u"        变量 c" + Digits(c) + u" <类型 = C" + Digits(c) + u">\n        x = x + c" +
                 Digits(c) + u".M" + Digits(count - 1) + u" (x)\n";
    }
    return program +
           u"类 启动类 <公开 基础类 = demo.base.对象>\n{\n    方法 启动方法 <公开 类型 = 整数>\n    {\n"
           u"        变量 x <类型 = 整数>\n" +
           calls + u"        返回 (x)\n    }\n}\n";
}

void BM_GoGenerator(benchmark::State& state) {
    GoGeneratorProject project;
    project.Add(kRuntimeProgram, u"demo\\runtime.tsq");
    CPrgDocData* document = project.Add(ProgramText(state.range(0)), u"demo\\app.tsq");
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

// The program read, the front end and the Go text of its package; the first error when it does not
// compile, else the empty text.
std::string GenerateGoFiles(const std::u16string& program, std::map<std::string, std::u16string>& files) {
    GoGeneratorProject project;
    project.Add(kRuntimeProgram, u"demo\\runtime.tsq");
    CPrgDocData* document = project.Add(program, u"demo\\app.tsq");
    if (!project.Compile() || !document || !project.IsKept(document)) {
        for (const auto& message : project.helper.messages)
            if (message.kind == 3) return "the generated program does not compile: " + Utf8Of(message.text);
        return "the generated program does not compile";
    }
    files["app/app.go"] = project.GenerateFile(document);
    return {};
}

// Writes the files with a fresh constant, so that go compiles the program's package anew, and runs go
// build; the failure text, or the empty text.
std::string BuildGoFiles(std::map<std::string, std::u16string>& files, const std::filesystem::path& folder,
                         std::mt19937_64& nonces) {
    const std::u16string& program = files["app/app.go"];
    const std::u16string packageClause = program.substr(0, program.find(u'\r'));
    files["app/nonce.go"] =
        packageClause + u"\n\nconst buildNonce = " + Digits(static_cast<std::int64_t>(nonces() >> 2)) + u"\n";
    WriteGoModule(files, folder);
    return RunGoCommand(folder, "go build ./...", nullptr);
}

// What a server build spends before the Go tools (the program read, the front end, the Go text) against
// go build of that text. A first, unmeasured build puts the standard library and the runtime module into
// the Go cache. Counters: both times in seconds per iteration and their ratio (the goal: 0.1 or less).
void BM_GoGenerationAgainstGoBuild(benchmark::State& state) {
    const std::u16string program = ProgramText(state.range(0));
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
