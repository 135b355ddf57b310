// The Windows C++ generation at two sizes (10,000 and 100,000 statement lines) of a program of classes
// whose methods assign, compute, branch, loop and call: the generation alone (the walks and every file
// written) against mingw-w64's g++ -c of the generated sources, run after each other, medians of three.
// Goal: a ratio of 0.1 or less at both sizes, and the generation growing at most 11 times. The front end
// plus the generation is reported beside.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "platforms/windows/tests/runtime/mingw_wine.h"
#include "platforms/windows/tests/win_generation_fixture.h"

namespace {

constexpr std::int64_t kLinesPerMethod = 50;
constexpr std::int64_t kMethodsPerClass = 20;

std::u16string Number(std::int64_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

// The six statement lines repeated in a method: an assignment, a condition with its block, a loop with
// its block and a call of the method before.
std::u16string MethodBody(std::int64_t method) {
    const std::u16string callee = u"F" + Number(method > 0 ? method - 1 : 0);
    std::u16string body = u"        变量 a <类型 = 整数>\n        变量 b <类型 = 整数>\n        变量 k <类型 = 整数>\n"
                          u"        a = n\n";
    for (std::int64_t line = 2; line < kLinesPerMethod; line += 6)
        body += u"        a = a * 3 + b - n\n        如果 (a > b && b != 0)\n        {\n            b = b - 1\n        }\n"
                u"        循环 (0, n, k, 1)\n        {\n            sum = sum + k % 5\n        }\n"
                u"        b = " + callee + u" (a)\n";
    return body + u"        返回 (a)\n";
}

// The program of about `lines` statement lines in a Windows project: the runtime's root and application
// classes, classes of twenty methods, and a start method calling the last method of every class.
std::u16string ProgramText(std::int64_t lines) {
    const std::int64_t methods = lines / kLinesPerMethod;
    std::u16string classes, calls;
    for (std::int64_t c = 0; c * kMethodsPerClass < methods; ++c) {
        const std::int64_t count = std::min(kMethodsPerClass, methods - c * kMethodsPerClass);
        classes += u"\n类 K" + Number(c) + u" <公开>\n{\n    变量 sum <类型 = 整数>\n";
        for (std::int64_t m = 0; m < count; ++m)
            classes += u"    方法 F" + Number(m) + u" <公开 类型 = 整数>\n    参数 n <类型 = 整数>\n    {\n" + MethodBody(m) +
                       u"    }\n";
        classes += u"}\n";
        calls += u"        变量 k" + Number(c) + u" <类型 = K" + Number(c) + u">\n        a = a + k" + Number(c) + u".F" +
                 Number(count - 1) + u" (a)\n";
    }
    return u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 演示.视窗\n\n"
           u"类 对象 <公开 @输出名 = \"CQuarrObject\" @别名 = \"CQuarrObject\" @默认基础类 = 真>\n{\n}\n\n"
           u"类 应用 <公开 @输出名 = \"CQuarrUserApp\" @别名 = \"CQuarrUserApp\">\n{\n}\n" +
           classes + u"\n类 启动类 <公开 基础类 = 应用>\n{\n    方法 启动方法 <公开 类型 = 整数>\n    {\n        变量 a <类型 = 整数>\n" +
           calls + u"        返回 (a)\n    }\n}\n";
}

// A Windows project in a scratch tree, generated without the native build.
class CppGeneration : public WinGenerationFixture {
public:
    void TestBody() override {}
    using WinGenerationFixture::SourceFolder;

    // The program generated; the seconds of the whole build (the front end and the generation) and of the
    // generation alone. False when the build reported an error.
    bool Run(const std::u16string& program, double& wholeSeconds, double& generationSeconds) {
        std::chrono::steady_clock::time_point walks;
        compiler.beforeWalks = [&walks] { walks = std::chrono::steady_clock::now(); };
        const auto started = std::chrono::steady_clock::now();
        const bool built = Generate({{"main.tsq", program}});
        const auto finished = std::chrono::steady_clock::now();
        wholeSeconds = std::chrono::duration<double>(finished - started).count();
        generationSeconds = std::chrono::duration<double>(finished - walks).count();
        return built;
    }
    std::string Failure() const { return Messages(); }
    std::vector<std::filesystem::path> Sources() const {
        std::vector<std::filesystem::path> sources;
        for (const auto& entry : std::filesystem::directory_iterator(SourceFolder()))
            if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
        return sources;
    }
    std::string Includes() const { return "-I" + Quoted(SourceFolder()); }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_CppGenerationAgainstMingw(benchmark::State& state) {
    const std::int64_t sizes[2] = {10000, 100000};
    double frontEndAndGeneration[2] = {0, 0};
    ReportAgainstAnchor(state, 0.1, sizes, [&](std::int64_t size) {
        const std::u16string program = ProgramText(size);
        std::vector<double> generation, whole, compile;
        for (int run = 0; run < 3; ++run) {
            CppGeneration project;
            double wholeSeconds = 0, generationSeconds = 0;
            if (!project.Run(program, wholeSeconds, generationSeconds)) {
                state.SkipWithError(("the program does not build: " + project.Failure()).substr(0, 2000).c_str());
                return AnchorMeasure{1, 1};
            }
            generation.push_back(generationSeconds);
            whole.push_back(wholeSeconds);
            MingwCompiler mingw(project.SourceFolder().parent_path() / "mingw");
            std::vector<std::filesystem::path> objects;
            std::string failure;
            compile.push_back(Seconds([&] { failure = mingw.Compile(project.Sources(), project.Includes(), objects); }));
            if (!failure.empty()) {
                state.SkipWithError(failure.substr(0, 2000).c_str());
                return AnchorMeasure{1, 1};
            }
        }
        frontEndAndGeneration[size == sizes[0] ? 0 : 1] = Median(whole);
        return AnchorMeasure{Median(generation), Median(compile)};
    });
    state.counters["front_end_and_generation_s_" + std::to_string(sizes[0])] = frontEndAndGeneration[0];
    state.counters["front_end_and_generation_s_" + std::to_string(sizes[1])] = frontEndAndGeneration[1];
}

BENCHMARK(BM_CppGenerationAgainstMingw)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
