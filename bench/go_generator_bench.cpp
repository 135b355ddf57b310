// The Go generator's throughput at two sizes (10,000 and 100,000 statement lines) so its growth shows: a
// compiled program of classes whose methods assign, compute, branch, loop and call, translated into Go
// text once per iteration; the counter gives the Go lines written per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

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
        text += u"    方法 M" + Digits(m) + u" <类型 = 整数>\n    参数 n <类型 = 整数>\n    {\n";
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

void BM_GoGenerator(benchmark::State& state) {
    GoGeneratorProject project;
    project.Add(
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.base\n\n类 对象 <公开 @别名 = "
        u"\"quarr.CObject\">\n{\n}\n",
        u"demo\\runtime.tsq");
    const std::int64_t methods = state.range(0) / kLinesPerMethod;
    std::u16string program = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 demo.app\n\n";
    for (std::int64_t c = 0; c * kMethodsPerClass < methods; ++c)
        program += ClassText(c, std::min(kMethodsPerClass, methods - c * kMethodsPerClass));
    CPrgDocData* document = project.Add(program, u"demo\\app.tsq");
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

}  // namespace
