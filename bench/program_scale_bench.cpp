// Program documents at scale: loading and saving generated programs of 10,000 and 100,000 lines in the
// text form, the binary form and as component programs, copying and numbering them, compiling them
// through the test back end, and id look-ups in maps of 10^5 and 10^6 elements. Each figure is the
// median of three runs: milliseconds, microseconds and peak bytes per element, and on the larger size
// the growth over the smaller (linear work grows 10 times).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "bench/program_generator.h"
#include "compiler/tests/test_back_end.h"
#include "model/forms/prg_doc_storage.h"
#include "port/os_path.h"
#include "port/process_memory.h"

namespace {

constexpr std::int64_t kSmallLines = 10000;
constexpr std::int64_t kLargeLines = 100000;

// The generated program of one size stored in the three forms in a folder of its own.
class StoredProgram {
public:
    static const StoredProgram& OfSize(std::int64_t lines) {
        static std::map<std::int64_t, std::unique_ptr<StoredProgram>> programs;
        std::unique_ptr<StoredProgram>& program = programs[lines];
        if (!program) program.reset(new StoredProgram(lines));
        return *program;
    }
    ~StoredProgram() { std::filesystem::remove_all(m_folder); }
    StoredProgram(const StoredProgram&) = delete;
    StoredProgram& operator=(const StoredProgram&) = delete;

    // The program in the form of the extension ("tsq", "q" or "tcq"), and the file that saves write.
    std::filesystem::path OsPath(const char* extension) const {
        return m_folder / (std::string("program.") + extension);
    }
    std::u16string Path(const char* extension) const { return FromOsPath(OsPath(extension).string()); }
    std::u16string OutputPath(const char* extension) const {
        return FromOsPath((m_folder / (std::string("saved.") + extension)).string());
    }
    std::int64_t Lines() const { return m_lines; }
    std::int64_t Elements() const { return m_elements; }

    // The document read from the form's file; the caller releases it. Aborts the run when it fails.
    CPrgDocData* Load(const char* extension) const {
        CPrgDocData* document = nullptr;
        if (!LoadPrgDocDataFromFile(Path(extension).c_str(), nullptr, &document)) std::abort();
        return document;
    }

private:
    explicit StoredProgram(std::int64_t lines) : m_lines(lines) {
        m_folder = std::filesystem::temp_directory_path() /
                   ("quarr_scale_bench_" + std::to_string(getpid()) + "_" + std::to_string(lines));
        std::filesystem::create_directories(m_folder);
        const std::string text = GenerateProgramText(lines);
        WriteFileBytes(Path("tsq").c_str(), text.data(), static_cast<std::int64_t>(text.size()));
        CPrgDocData* document = Load("tsq");
        m_elements = document->GetIdMap().GetCount();
        if (!SavePrgDocDataToFile(*document, Path("q").c_str()) ||
            !SavePrgDocDataToFile(*document, Path("tcq").c_str()))
            std::abort();
        document->Release();
    }

    std::filesystem::path m_folder;
    std::int64_t m_lines;
    std::int64_t m_elements = 0;
};

struct RunFigures {
    double ms;
    std::int64_t peakBytes;
};

// The median of three runs of the operation on what prepare returns (not measured), and the median
// growth of the resident size's peak over a run.
template <typename Prepare, typename Operation>
RunFigures MedianOfThree(Prepare&& prepare, Operation&& operation) {
    std::vector<double> times;
    std::vector<std::int64_t> peaks;
    for (int run = 0; run < 3; ++run) {
        auto prepared = prepare();
        ResetPeakResidentBytes();
        const std::int64_t base = GetResidentBytes();
        const auto start = std::chrono::steady_clock::now();
        operation(prepared);
        const auto end = std::chrono::steady_clock::now();
        peaks.push_back(std::max<std::int64_t>(0, GetPeakResidentBytes() - base));
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    std::sort(peaks.begin(), peaks.end());
    return {times[1], peaks[1]};
}

// Reports the figures of one operation at one size; on the larger size also its growth over the smaller.
void Report(benchmark::State& state, const std::string& operation, const StoredProgram& program,
            const RunFigures& figures) {
    static std::map<std::string, double> smallTimes;
    state.SetIterationTime(figures.ms / 1000);
    const double elements = static_cast<double>(program.Elements());
    state.counters["ms"] = figures.ms;
    state.counters["elements"] = elements;
    state.counters["us_per_element"] = figures.ms * 1000 / elements;
    state.counters["peak_B_per_element"] = static_cast<double>(figures.peakBytes) / elements;
    state.counters["peak_B_per_line"] =
        static_cast<double>(figures.peakBytes) / static_cast<double>(program.Lines());
    if (program.Lines() == kSmallLines)
        smallTimes[operation] = figures.ms;
    else if (smallTimes.count(operation))
        state.counters["growth"] = figures.ms / smallTimes[operation];
}

std::nullptr_t Nothing() { return nullptr; }

void BM_Load(benchmark::State& state, const char* extension) {
    const StoredProgram& program = StoredProgram::OfSize(state.range(0));
    for (auto _ : state) {
        const RunFigures figures =
            MedianOfThree(Nothing, [&](std::nullptr_t) { program.Load(extension)->Release(); });
        Report(state, std::string("load.") + extension, program, figures);
        if (std::string(extension) == "tsq") {
            // Reading the file's bytes and decoding them to UTF-16: the floor of any text load.
            const RunFigures decode = MedianOfThree(Nothing, [&](std::nullptr_t) {
                CMMem bytes;
                CWString text;
                bytes.LoadFile(program.Path("tsq").c_str());
                benchmark::DoNotOptimize(bytes.DecodeText(text));
            });
            state.counters["read_decode_ms"] = decode.ms;
            state.counters["x_read_decode"] = figures.ms / decode.ms;
        }
    }
}

void BM_Save(benchmark::State& state, const char* extension) {
    const StoredProgram& program = StoredProgram::OfSize(state.range(0));
    // Each form is saved from a document of its own kind; a component program is made from the program.
    const char* source = std::string(extension) == "tsq" ? "tsq" : "q";
    CPrgDocData* document = program.Load(source);
    for (auto _ : state) {
        const RunFigures figures = MedianOfThree(Nothing, [&](std::nullptr_t) {
            if (!SavePrgDocDataToFile(*document, program.OutputPath(extension).c_str())) std::abort();
        });
        Report(state, std::string("save.") + extension, program, figures);
    }
    document->Release();
}

void BM_Clone(benchmark::State& state) {
    const StoredProgram& program = StoredProgram::OfSize(state.range(0));
    CPrgDocData* document = program.Load("q");
    for (auto _ : state) {
        const RunFigures figures = MedianOfThree(Nothing, [&](std::nullptr_t) {
            CPrgDocData* copy = nullptr;
            if (!document->Clone(&copy)) std::abort();
            copy->Release();
        });
        Report(state, "clone", program, figures);
    }
    document->Release();
}

void BM_RenumberAndCheck(benchmark::State& state) {
    const StoredProgram& program = StoredProgram::OfSize(state.range(0));
    CPrgDocData* document = program.Load("q");
    for (auto _ : state) {
        const RunFigures figures = MedianOfThree(Nothing, [&](std::nullptr_t) {
            document->RenumberLines();
            if (!document->CheckTree(false, nullptr)) std::abort();
        });
        Report(state, "renumber+check", program, figures);
    }
    document->Release();
}

// The front end over the generated program, loaded into a fresh project before each run.
void BM_Compile(benchmark::State& state) {
    const StoredProgram& program = StoredProgram::OfSize(state.range(0));
    for (auto _ : state) {
        std::vector<std::unique_ptr<CTestProject>> projects;
        const RunFigures figures = MedianOfThree(
            [&] {
                projects.push_back(std::make_unique<CTestProject>());
                if (!projects.back()->LoadDocument(program.OsPath("tsq"), u"测量\\生成程序.tsq"))
                    std::abort();
                return projects.back().get();
            },
            [&](CTestProject* project) {
                project->Compile();
                benchmark::DoNotOptimize(project->helper.messages.size());
            });
        Report(state, "compile", program, figures);
    }
}

// Look-ups of present ids in an id map of n elements: every id in turn in a scattered order (a stride
// near n times the golden ratio, coprime to n), and the same ids in order.
void IdLookups(benchmark::State& state, bool scattered) {
    const auto n = static_cast<std::uint64_t>(state.range(0));
    CMPtrHashMap<CPrgElement> map;
    for (std::uint64_t id = 1; id <= n; ++id) {
        auto* value = reinterpret_cast<CPrgElement*>(id * 16);
        map.SetAt(id, &value);
    }
    const std::uint64_t stride = scattered ? 2654435761u % n : 1;
    std::uint64_t id = 1;
    for (auto _ : state) {
        id = (id - 1 + stride) % n + 1;
        benchmark::DoNotOptimize(map.FindNode(id));
    }
    state.counters["buckets"] = static_cast<double>(map.GetBucketCount());
}

void BM_IdLookup(benchmark::State& state) { IdLookups(state, true); }
void BM_IdLookupInOrder(benchmark::State& state) { IdLookups(state, false); }

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(kSmallLines)->Arg(kLargeLines)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Load, text, "tsq")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Load, binary, "q")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Load, component, "tcq")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Save, text, "tsq")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Save, binary, "q")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Save, component, "tcq")->Apply(Sizes);
BENCHMARK(BM_Clone)->Apply(Sizes);
BENCHMARK(BM_RenumberAndCheck)->Apply(Sizes);
BENCHMARK(BM_Compile)->Apply(Sizes);
BENCHMARK(BM_IdLookup)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_IdLookupInOrder)->Arg(100000)->Arg(1000000)->Unit(benchmark::kNanosecond);

}  // namespace
