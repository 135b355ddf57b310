// Loading and saving a program of 100,000 statement lines, generated as text, in each document form (text
// form, binary form, component program), in statement lines per second.
#include <benchmark/benchmark.h>

#include <string>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "model/prg_doc_data.h"

namespace {

// Times the same generated program through each document form, so that the rates can be compared.
// GeneratedText makes the source once, LoadedProgram parses it once, and BinaryProgram derives a
// binary document from that; the benchmarks share these objects and must leave them unchanged.
// LoadForm and SaveForm hold the timed loops for the text and binary forms, while the component
// form has its own loops because it is packed and unpacked by separate calls. SetLineRate reports
// the result in the same unit for all of them.
constexpr int kClasses = 100;
constexpr int kMethodsPerClass = 10;
constexpr int kStatementsPerMethod = 100;
// 100 classes of 10 methods with 100 statements each give 100,000 lines; declarations and braces
// are not counted.
constexpr double kStatementLines = double(kClasses) * kMethodsPerClass * kStatementsPerMethod;

// The text of a program with 100,000 statement lines, as UTF-8 bytes.
const std::string& GeneratedText() {
    // The static is filled by the first call, and later calls return the same string, so
    // references to it stay valid for the whole run.
    static const std::string text = [] {
        std::string t = "<Quarr程序 类型 = \"通常\" 版本 = 1 />\r\n包 测试.性能\r\n";
        for (int c = 0; c < kClasses; ++c) {
            t += "类 类" + std::to_string(c) + " <公开>\r\n{\r\n    变量 总数 为 整数\r\n";
            for (int m = 0; m < kMethodsPerClass; ++m) {
                t += "    方法 方法" + std::to_string(m) +
                     " <公开 类型 = 整数>\r\n    参数 n 为 整数\r\n    {\r\n";
                // Each statement has its own number as operand and in its comment, so the lines of
                // a method differ: the one for s = 7 multiplies n by 7.
                for (int s = 0; s < kStatementsPerMethod; ++s)
                    t += "        总数 = 总数 + n * " + std::to_string(s) + "  // 第 " + std::to_string(s) +
                         " 步\r\n";
                t += "    }\r\n";
            }
            t += "}\r\n";
        }
        return t;
    }();
    return text;
}

// The program loaded from its text, kept for the whole run.
CPrgDocData* LoadedProgram() {
    // This document is never released, as later benchmarks use it again. A failed load aborts the
    // run, since there would be nothing to measure.
    static CPrgDocData* doc = [] {
        auto* d = new CPrgDocData(kPrgDocKindText);
        CMemoryInputStream stream(GeneratedText().data(), static_cast<std::int64_t>(GeneratedText().size()));
        if (!d->LoadFromStream(stream, nullptr)) std::abort();
        return d;
    }();
    return doc;
}

void SetLineRate(benchmark::State& state) {
    // The constant is the work of one iteration; the library multiplies it by the iterations and
    // divides by the time, so 2 iterations in one second show as 200,000 lines/s.
    state.counters["lines/s"] =
        benchmark::Counter(kStatementLines, benchmark::Counter::kIsIterationInvariantRate);
}

// The kind must match the form of the bytes. Creating and releasing the document are part of the
// measured time.
void LoadForm(benchmark::State& state, int kind, const CMMem& bytes) {
    for (auto _ : state) {
        auto* doc = new CPrgDocData(kind);
        CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
        if (!doc->LoadFromStream(stream, nullptr)) state.SkipWithError("load failed");
        doc->Release();
    }
    SetLineRate(state);
}

void SaveForm(benchmark::State& state, CPrgDocData& doc) {
    for (auto _ : state) {
        // A new buffer for each save makes every iteration pay for its growth.
        CMMem bytes;
        if (!doc.SaveToMemory(bytes)) state.SkipWithError("save failed");
        benchmark::DoNotOptimize(bytes.GetData());
    }
    SetLineRate(state);
}

// The program as a document of the binary form, kept for the whole run.
CPrgDocData* BinaryProgram() {
    static CPrgDocData* doc = [] {
        CPrgDocData* copy = nullptr;
        // The kind is changed on a clone, because the text benchmarks go on saving the document of
        // LoadedProgram in its own form.
        if (!LoadedProgram()->Clone(&copy)) std::abort();
        copy->SetKind(kPrgDocKindBinary);
        return copy;
    }();
    return doc;
}

void BM_Program100kTsqLoad(benchmark::State& state) {
    CMMem bytes;
    bytes.Append(GeneratedText().data(), static_cast<std::int64_t>(GeneratedText().size()));
    LoadForm(state, kPrgDocKindText, bytes);
}
BENCHMARK(BM_Program100kTsqLoad)->Unit(benchmark::kMillisecond);

void BM_Program100kTsqSave(benchmark::State& state) { SaveForm(state, *LoadedProgram()); }
BENCHMARK(BM_Program100kTsqSave)->Unit(benchmark::kMillisecond);

void BM_Program100kQLoad(benchmark::State& state) {
    CMMem bytes;
    // The binary bytes are made before the timed loop, so that only loading them is measured.
    if (!BinaryProgram()->SaveToMemory(bytes)) std::abort();
    LoadForm(state, kPrgDocKindBinary, bytes);
}
BENCHMARK(BM_Program100kQLoad)->Unit(benchmark::kMillisecond);

void BM_Program100kQSave(benchmark::State& state) { SaveForm(state, *BinaryProgram()); }
BENCHMARK(BM_Program100kQSave)->Unit(benchmark::kMillisecond);

// Opening a component program: its interface document, then the full program unpacked from it.
void BM_Program100kTcqLoad(benchmark::State& state) {
    CMMem bytes;
    if (!LoadedProgram()->SavePackedForm(bytes)) std::abort();
    for (auto _ : state) {
        auto* component = new CPrgDocData(kPrgDocKindComponent);
        CMemoryInputStream stream(bytes.GetData(), bytes.GetSize());
        CPrgDocData* program = nullptr;
        // Unpacking is tried only after the interface document has loaded; otherwise program stays
        // null and the check below skips its release. The program and the component are released
        // separately.
        if (!component->LoadFromStream(stream, nullptr) || !component->UnpackComponentProgram(&program))
            state.SkipWithError("load failed");
        if (program) program->Release();
        component->Release();
    }
    SetLineRate(state);
}
BENCHMARK(BM_Program100kTcqLoad)->Unit(benchmark::kMillisecond);

void BM_Program100kTcqSave(benchmark::State& state) {
    for (auto _ : state) {
        CMMem bytes;
        // The packed form is written straight from the text document, without a clone of the
        // component kind.
        if (!LoadedProgram()->SavePackedForm(bytes)) state.SkipWithError("save failed");
        benchmark::DoNotOptimize(bytes.GetData());
    }
    SetLineRate(state);
}
BENCHMARK(BM_Program100kTcqSave)->Unit(benchmark::kMillisecond);

}  // namespace
