// Program documents at scale: loading and saving generated programs of 10,000 and 100,000 lines in the
// text form, the binary form and as component programs, copying and numbering them, compiling them
// through the test back end, and id look-ups in maps of 10^5 and 10^6 elements. Each figure is the
// median of three runs: milliseconds, microseconds and peak bytes per element, and on the larger size
// the growth over the smaller (linear work grows 10 times). ModelPeakPerLine holds the model's goals in
// one run: peak bytes per loaded line (each load in a process of its own), text load against read +
// decode, id look-ups at 10^6 against 10^5 elements and the growth of CopyElementsFrom.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/wstring.h"
#include "bench/anchor_report.h"
#include "bench/program_generator.h"
#include "compiler/tests/test_back_end.h"
#include "model/forms/prg_doc_storage.h"
#include "model/prg_element_id_map.h"
#include "port/os_path.h"
#include "port/process_memory.h"
#include "system/child_process.h"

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

// Look-ups of present ids in a document's id map of n elements: every id in turn in a scattered order (a
// stride near n times the golden ratio, coprime to n), and the same ids in order.
void FillIdMap(CPrgElementIdMap& map, std::uint64_t n) {
    for (std::uint64_t id = 1; id <= n; ++id) map.Set(id, reinterpret_cast<CPrgElement*>(id * 16));
}

std::uint64_t ScatteredStride(std::uint64_t n) { return 2654435761u % n; }

void IdLookups(benchmark::State& state, bool scattered) {
    const auto n = static_cast<std::uint64_t>(state.range(0));
    CPrgElementIdMap map;
    FillIdMap(map, n);
    const std::uint64_t stride = scattered ? ScatteredStride(n) : 1;
    std::uint64_t id = 1;
    for (auto _ : state) {
        id = (id - 1 + stride) % n + 1;
        benchmark::DoNotOptimize(map.Find(id));
    }
    state.counters["slots"] = static_cast<double>(map.GetSlotCount());
}

void BM_IdLookup(benchmark::State& state) { IdLookups(state, true); }
void BM_IdLookupInOrder(benchmark::State& state) { IdLookups(state, false); }

// ---- ModelPeakPerLine: the loaded model's memory and the model's own costs against their goals ----

constexpr double kPeakGoalBytesPerLine = 1024;
constexpr double kTextLoadGoal = 10;     // times read + decode of the same bytes
constexpr double kIdLookupGoal = 1.3;    // 10^6 against 10^5 elements, per look-up
constexpr double kCopyGrowthGoal = 11;   // 100,000 lines against 10,000
constexpr int kInterleavedRuns = 7;      // text load against its anchor, and the copies' rounds

struct GoalLine {
    std::string what;
    double value;
    double goal;
    bool met() const { return value <= goal; }
};

// The peak resident growth of loading the form's file, measured by the probe in a fresh process after
// a small program of the same form was loaded there once. Aborts the run when the probe fails.
struct LoadPeak {
    double bytes;
    double elements;
};
LoadPeak MeasureLoadPeak(const StoredProgram& program, const char* extension) {
    const StoredProgram& warmUp = StoredProgram::OfSize(100);
    CWString output;
    std::uint32_t exitCode = 1;
    const std::vector<std::u16string> args = {FromOsPath(QUARR_MODEL_LOAD_PEAK), program.Path(extension),
                                              warmUp.Path(extension)};
    if (RunArgsCaptureOutput(nullptr, args, nullptr, kOutputUtf8, &output, nullptr, false, &exitCode, nullptr) != 0 ||
        exitCode != 0)
        std::abort();
    const std::u16string text = output.GetText();
    const std::string narrow(text.begin(), text.end());  // digits and a blank only
    LoadPeak peak{};
    if (std::sscanf(narrow.c_str(), "%lf %lf", &peak.bytes, &peak.elements) != 2) std::abort();
    return peak;
}

// Medians of interleaved runs of an operation and its anchor in the thread's CPU time: on a shared
// machine the wall clock of a run of tens of milliseconds mostly measures the other processes' turns, and
// a slower stretch falls on both alike. Each timed run follows an untimed run of the same work, so that it
// meets the heap as its own work leaves it: right after a load and release, read + decode paid for
// merging the freed blocks and for fresh pages (at 100,000 lines about four times its own cost).
AnchorMeasure InterleavedMedians(const std::function<void()>& operation, const std::function<void()>& anchor) {
    std::vector<double> operationTimes, anchorTimes;
    for (int run = 0; run < kInterleavedRuns; ++run) {
        operationTimes.push_back(SettledCpuSeconds(operation));
        anchorTimes.push_back(SettledCpuSeconds(anchor));
    }
    return {MedianOf(operationTimes), MedianOf(anchorTimes)};
}

// Seconds per look-up of every id of a map of 10^5 and of 10^6, in order (as a walk of a loaded document
// meets them) or in the scattered order: medians of the thread's CPU time over passes that alternate
// between the sizes, so that a busier stretch of a shared machine falls on both alike.
std::pair<double, double> SecondsPerIdLookup(bool scattered) {
    constexpr std::uint64_t kSizes[2] = {100000, 1000000};
    CPrgElementIdMap maps[2];
    std::vector<double> times[2];
    for (int k = 0; k < 2; ++k) FillIdMap(maps[k], kSizes[k]);
    for (int run = 0; run < 9; ++run) {
        for (int k = 0; k < 2; ++k) {
            const std::uint64_t n = kSizes[k];
            const std::uint64_t stride = scattered ? ScatteredStride(n) : 1;
            times[k].push_back(CpuSeconds([&] {
                std::uint64_t id = 1;
                for (std::uint64_t i = 0; i < n; ++i) {
                    id = (id - 1 + stride) % n + 1;
                    benchmark::DoNotOptimize(maps[k].Find(id));
                }
            }) / static_cast<double>(n));
        }
    }
    return {MedianOf(times[0]), MedianOf(times[1])};
}

// A document of `lines` top-level statement lines, each a raw-text assignment of its own.
CPrgDocData* StatementLines(std::int64_t lines) {
    auto* document = new CPrgDocData(kPrgDocKindText);
    CPrgElementGroup& top = document->GetTopGroup();
    for (std::int64_t i = 0; i < lines; ++i) top.AddStatementFormat(u"数量%d = 数量%d + %d", int(i), int(i / 2), int(i % 7));
    return document;
}

// The thread's CPU seconds to copy the first `lines` elements of the source into a new document (made and
// released outside the timing).
double CopySeconds(CPrgElementGroup& source, std::int64_t lines) {
    auto* target = new CPrgDocData(kPrgDocKindText);
    const double seconds = CpuSeconds([&] {
        if (!target->GetTopGroup().CopyElementsFrom(&source, lines, 0, nullptr, nullptr)) std::abort();
    });
    target->Release();
    return seconds;
}

// Medians of copies of both sizes in rounds that take the sizes in turn, and the median of the rounds'
// growths (see MedianGrowth). Each timed copy follows an untimed copy of the same lines, so that it meets
// the heap as a copy of its own size leaves it, not with the other size's elements just released.
struct CopyFigures {
    double small, large, growth;
};
CopyFigures CopyTimes(CPrgElementGroup& source, std::int64_t small, std::int64_t large) {
    std::vector<double> times[2];
    for (int run = 0; run < kInterleavedRuns; ++run)
        for (int k = 0; k < 2; ++k) {
            CopySeconds(source, k ? large : small);
            times[k].push_back(CopySeconds(source, k ? large : small));
        }
    const double growth = MedianGrowth(times[0], times[1]);
    return {MedianOf(times[0]), MedianOf(times[1]), growth};
}

void PrintGoals(const std::vector<GoalLine>& goals) {
    bool all = true;
    for (const GoalLine& goal : goals) {
        std::printf("ModelPeakPerLine: %s: %.4g (at most %.4g): %s\n", goal.what.c_str(), goal.value, goal.goal,
                    goal.met() ? "met" : "NOT met");
        all = all && goal.met();
    }
    std::printf("ModelPeakPerLine: %s\n", all ? "goal met" : "goal not met");
    std::fflush(stdout);
}

// Peak resident bytes per line and per element of the three loads, text load against read + decode, id
// look-ups at 10^5 and 10^6 elements and the growth of CopyElementsFrom from 10,000 to 100,000 lines;
// "goal met" is printed only when every goal holds in this run.
void BM_ModelPeakPerLine(benchmark::State& state) {
    std::vector<GoalLine> goals;
    for (auto _ : state) {
        goals.clear();
        for (const std::int64_t lines : {kSmallLines, kLargeLines}) {
            const StoredProgram& program = StoredProgram::OfSize(lines);
            const std::string size = std::to_string(lines);
            for (const char* extension : {"tsq", "q", "tcq"}) {
                const LoadPeak peak = MeasureLoadPeak(program, extension);
                const double perLine = peak.bytes / static_cast<double>(lines);
                state.counters[std::string("peak_B_per_line_") + extension + "_" + size] = perLine;
                state.counters[std::string("peak_B_per_element_") + extension + "_" + size] =
                    peak.bytes / peak.elements;
                goals.push_back({std::string("peak bytes per line, load .") + extension + " of " + size + " lines",
                                 perLine, kPeakGoalBytesPerLine});
            }
            const AnchorMeasure text = InterleavedMedians([&] { program.Load("tsq")->Release(); },
                                                          [&] {
                                                              CMMem bytes;
                                                              CWString decoded;
                                                              bytes.LoadFile(program.Path("tsq").c_str());
                                                              benchmark::DoNotOptimize(bytes.DecodeText(decoded));
                                                          });
            state.counters["text_load_x_read_decode_" + size] = text.operation / text.anchor;
            state.counters["text_load_cpu_ms_" + size] = text.operation * 1e3;
            state.counters["read_decode_cpu_ms_" + size] = text.anchor * 1e3;
            goals.push_back({"text load against read + decode, " + size + " lines", text.operation / text.anchor,
                             kTextLoadGoal});
        }
        for (const bool scattered : {false, true}) {
            const auto [small, large] = SecondsPerIdLookup(scattered);
            const std::string order = scattered ? "scattered" : "in_order";
            state.counters["id_lookup_ns_1e5_" + order] = small * 1e9;
            state.counters["id_lookup_ns_1e6_" + order] = large * 1e9;
            goals.push_back({"id look-up of every element " + std::string(scattered ? "in scattered order" : "in order") +
                                 ", 10^6 against 10^5 elements",
                             large / small, kIdLookupGoal});
        }

        CPrgDocData* source = StatementLines(kLargeLines);
        const CopyFigures copy = CopyTimes(source->GetTopGroup(), kSmallLines, kLargeLines);
        source->Release();
        state.counters["copy_cpu_ms_10000"] = copy.small * 1e3;
        state.counters["copy_cpu_ms_100000"] = copy.large * 1e3;
        goals.push_back(
            {"CopyElementsFrom growth from 10,000 to 100,000 lines", copy.growth, kCopyGrowthGoal});
    }
    bool all = true;
    for (const GoalLine& goal : goals) all = all && goal.met();
    state.counters["goals_met"] = all ? 1 : 0;
    PrintGoals(goals);
}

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
BENCHMARK(BM_ModelPeakPerLine)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
