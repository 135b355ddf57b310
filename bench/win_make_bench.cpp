// The Windows makefile writer with its dependency scan at two sizes (1,000 and 10,000 generated sources,
// each including four of 200 shared headers) against reading the same bytes once, in the same run,
// medians of three. Goals: the first run (every file scanned) at most 3 times the reading at both sizes,
// growing at most 11 times; the unchanged second run reads no file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "platforms/windows/tests/win_build_fixture.h"

namespace {

constexpr int kHeaderCount = 200;
constexpr int kIncludesPerSource = 4;

// A console project whose generated-source list holds the headers and sources written here.
class MakefileProject : public WinBuildFixture {
public:
    void TestBody() override {}

    explicit MakefileProject(std::int64_t sourceCount) {
        SetOption(u"project.result_type", u"2");
        SetOption(u"project.out_file_name", u"..\\bin\\demo.exe");
        Configure();
        const std::filesystem::path folder = Folder(kBuildFolderProjectOutput);
        for (int h = 0; h < kHeaderCount; ++h) {
            std::string text = "#pragma once\r\n// shared declarations " + std::to_string(h) + "\r\n";
            for (int line = 0; line < 20; ++line)
                text += "extern int g_value_" + std::to_string(h) + "_" + std::to_string(line) + ";  // it's a value\r\n";
            Add(folder / ("h" + std::to_string(h) + ".h"), text);
        }
        for (std::int64_t s = 0; s < sourceCount; ++s) {
            std::string text = "#include \"stdafx.h\"\r\n";
            for (int i = 0; i < kIncludesPerSource; ++i)
                text += "#include \"h" + std::to_string((s * 7 + i * 53) % kHeaderCount) + ".h\"\r\n";
            for (int line = 0; line < 30; ++line)
                text += "int f" + std::to_string(s) + "_" + std::to_string(line) + " (int n)  { return n * " +
                        std::to_string(line) + "; }  /* \"quoted\" */\r\n";
            Add(folder / ("s" + std::to_string(s) + ".cpp"), text);
        }
        Add(folder / "stdafx.h", "#include <windows.h>\r\n");
    }

    // The files' bytes read once, each file whole.
    std::size_t ReadAllOnce() const {
        std::size_t total = 0;
        std::string bytes;
        for (const std::filesystem::path& file : m_files) {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            total += bytes.size();
        }
        return total;
    }
    // A first run: the dependency cache of an earlier run removed.
    void WriteFirst() {
        std::filesystem::remove(Folder(kBuildFolderLinker) / "out/dep_cache.dat");
        compiler.WriteMakefile();
    }
    void WriteAgain() { compiler.WriteMakefile(); }
    std::int64_t FilesRead() const { return compiler.GetDependencyFilesRead(); }
    // The build's messages when the writer reported an error, else empty.
    std::string Failure() const { return compiler.GetErrorCount() > 0 ? Messages() : std::string(); }

private:
    void Add(const std::filesystem::path& file, const std::string& text) {
        WriteFile(file, text);
        m_files.push_back(file);
        compiler.GetGenerationLists().generatedFiles.Add(FromOsPath(file.string()).c_str());
    }

    std::vector<std::filesystem::path> m_files;
};

const char* Verdict(bool met) { return met ? "goal met" : "goal not met"; }

void BM_WriteMakefileAgainstReading(benchmark::State& state) {
    const std::int64_t sizes[2] = {1000, 10000};
    double secondRunSeconds[2] = {0, 0};
    std::int64_t secondRunReads[2] = {-1, -1};
    ReportAgainstAnchor(state, 3, sizes, [&](std::int64_t size) {
        MakefileProject project(size);
        std::vector<double> operation, anchor, second;
        for (int run = 0; run < 3; ++run) {
            anchor.push_back(Seconds([&] { benchmark::DoNotOptimize(project.ReadAllOnce()); }));
            operation.push_back(Seconds([&] { project.WriteFirst(); }));
            second.push_back(Seconds([&] { project.WriteAgain(); }));
        }
        const int k = size == sizes[0] ? 0 : 1;
        secondRunSeconds[k] = MedianOf(second);
        secondRunReads[k] = project.FilesRead();
        if (!project.Failure().empty()) state.SkipWithError(project.Failure().substr(0, 2000).c_str());
        return AnchorMeasure{MedianOf(operation), MedianOf(anchor)};
    });
    bool noReads = true;
    for (int k = 0; k < 2; ++k) {
        const std::string size = std::to_string(sizes[k]);
        state.counters["second_run_s_" + size] = secondRunSeconds[k];
        state.counters["second_run_files_read_" + size] = static_cast<double>(secondRunReads[k]);
        noReads = noReads && secondRunReads[k] == 0;
        std::printf("%s sources: first run %.3f s, reading once %.3f s, ratio %.2f (goal <= 3): %s\n", size.c_str(),
                    state.counters["op_s_" + size].value, state.counters["anchor_s_" + size].value,
                    state.counters["ratio_" + size].value, Verdict(state.counters["ratio_" + size].value <= 3));
        std::printf("%s sources: unchanged second run %.3f s, files read %lld (goal 0): %s\n", size.c_str(),
                    secondRunSeconds[k], static_cast<long long>(secondRunReads[k]), Verdict(secondRunReads[k] == 0));
    }
    const double growth = state.counters["growth"].value;
    std::printf("growth from 1,000 to 10,000 sources %.2f (goal <= 11): %s\n", growth, Verdict(growth <= 11));
    state.counters["goals_met"] = state.counters["goals_met"].value == 1 && noReads ? 1 : 0;
}

BENCHMARK(BM_WriteMakefileAgainstReading)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
