// The installed-module list of a class library read from its ".qgrp" files, then the module
// selection's fill and select all over it, against reading the same files' bytes in the same run, for
// class libraries of 500 and 5,000 module files. Goal: at most 3 times the anchor, growth at most 11.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "ide/modules/installed_modules.h"
#include "ide/modules/module_selection_form.h"
#include "ide/solution/q_filter.h"

namespace {

class QuietModuleHost : public IModuleChangesHost, public IPackagePrompter {
public:
    IPackagePrompter& Prompter() override { return *this; }
    bool RemoveSolutionNode(CQFilter&) override { return false; }
    void OnSolutionChanged() override {}
    void SetStatusText(const WCHAR*) override {}
    bool AskPassword(const WCHAR*, CWString&) override { return false; }
    bool AskDetail(const WCHAR*, const WCHAR*, bool) override { return false; }
    void ShowError(const WCHAR*) override {}
    void ShowInfo(const WCHAR*) override {}
    void ShowWarning(const WCHAR*) override {}
    int AskYesNoCancel(const WCHAR*) override { return kAnswerCancel; }
};

// count modules in folders of 100: each depends on the one before it in its folder, every tenth
// carries one of 50 unique marks, and some are basic.
void WriteClassLibrary(const std::filesystem::path& root, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        const std::filesystem::path folder = root / (i % 7 == 0 ? "sys" : "ui") / ("f" + std::to_string(i / 100));
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / ("m" + std::to_string(i) + ".qgrp"));
        out << "doc_format_version = 1\nproject_identifier = \"bench.qproject.1\"\nname = 模块" << i
            << "\nexplain = \"一个用于测量的模块\"\nfile.name = m" << i << ".q\n";
        if (i % 7 == 0) out << "base = true\n";
        if (i % 10 == 0) out << "unique_mark = mark" << (i / 10) % 50 << "\n";
        if (i % 100 != 0) out << "dependence = m" << (i - 1) << ".qgrp\n";
    }
}

std::int64_t ReadAllBytes(const std::filesystem::path& root) {
    std::int64_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        total += static_cast<std::int64_t>(bytes.size());
    }
    return total;
}

// Each side's time is the median of a few runs: a single run pays the first use of the heap and of
// the folders' entries.
constexpr int kRuns = 5;

void BM_ModuleListAndSelectAll(benchmark::State& state) {
    const std::int64_t sizes[2] = {500, 5000};
    CBenchFolder folders[2];
    for (int k = 0; k < 2; ++k) WriteClassLibrary(folders[k].Path() / "classlib", sizes[k]);
    QuietModuleHost host;
    ReportAgainstAnchor(state, 3.0, sizes, [&](std::int64_t size) {
        const CBenchFolder& folder = folders[size == sizes[0] ? 0 : 1];
        const CWString classLib = folder.Stored("classlib/");
        AnchorMeasure measure;
        measure.anchor =
            MedianSeconds(kRuns, [&] { benchmark::DoNotOptimize(ReadAllBytes(folder.Path() / "classlib")); });
        measure.operation = MedianSeconds(kRuns, [&] {
            CInstalledModules::ReloadLibraries();
            const CQComInfoArray& installed =
                CInstalledModules::ForFolder(classLib.GetText(), u"bench.qproject.1");
            CQFilter project(u"p", nullptr);
            CModuleSelectionForm form(project, &installed, classLib.GetText(), host);
            form.SelectAll();
            benchmark::DoNotOptimize(form.Items().size());
        });
        return measure;
    });
}
BENCHMARK(BM_ModuleListAndSelectAll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
