// The document tools over generated folders of 1,000 and 10,000 text-form documents (one class of five
// methods each), with the real editor plug-in: the AI export's method one with JSON interfaces against
// loading the same documents through the editor's document manager (goal 2 times), and the folder
// conversion to structured documents against the same loads plus binary saves (goal 1.3 times). The
// peak memory of each run is reported too (goal: at 10,000 within 1.5 times of 1,000). Needs a display
// (the editor measures its font on the screen).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/output_stream.h"
#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "bench/bench_toolkit.h"
#include "ide/doctools/ai_export_texts.h"
#include "ide/doctools/doc_tools_context.h"
#include "ide/doctools/folder_conversion.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/q_document_file.h"

namespace fs = std::filesystem;

namespace {

// No boxes: the runs ask nothing.
class CSilentBoxes : public IMessageBoxHost {
public:
    int ShowSystemMessageBox(const WCHAR*, const WCHAR*, long) override { return 0; }
    void ShowDetailMessageBox(const WCHAR*, const WCHAR*, int) override {}
};

struct EditorInstallation {
    CBenchFolder folder;
    CQuarrDevHost host;
    CSilentBoxes boxes;
    CAppMessages messages{host, boxes};
    CDocToolsContext context{host, messages};
    bool Load() {
        fs::create_directories(folder.Path() / "root/bin");
        fs::create_directories(folder.Path() / "root/plugins");
        fs::copy_file(QUARR_EDITOR_PLUGIN, folder.Path() / "root/plugins/qdoc_ne.tcm_f_64");
        fs::copy(fs::path(QUARR_EDITOR_PLUGIN).replace_extension(""), folder.Path() / "root/plugins/qdoc_ne",
                 fs::copy_options::recursive);
        host.Folders().Init(folder.Stored("root/bin").GetText(), folder.Stored("user").GetText());
        fs::create_directories(ToOsPath(host.Folders().userPluginsFolder.GetText()));
        CWString report;
        host.LoadPlugins(report);
        return host.FindPluginById(u"tovik.plugin.ne.1") != nullptr;
    }
    ~EditorInstallation() { host.UnloadPlugins(); }
};

// documents files d<i>.tsq in ten sub-folders of the folder.
std::vector<std::u16string> WriteDocuments(const fs::path& root, std::int64_t documents) {
    std::vector<std::u16string> paths;
    for (std::int64_t d = 0; d < documents; ++d) {
        const fs::path file = root / ("f" + std::to_string(d % 10)) / ("d" + std::to_string(d) + ".tsq");
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 P" << d
            << " <注释 = \"包\">\n\n类 C <公开 注释 = \"类\">\n{\n";
        for (int m = 0; m < 5; ++m)
            out << "    方法 M" << m << " <公开 类型 = 整数 注释 = \"成员\">\n    {\n    }\n";
        out << "}\n";
        paths.push_back(FromOsPath(file.string()));
    }
    return paths;
}

// The process's peak resident memory in kilobytes since the last reset.
std::int64_t PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        std::int64_t value = 0;
        if (key == "VmHWM:" && status >> value) return value;
    }
    return 0;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Loading every document through the editor's document manager, and with save also its binary form.
double LoadAll(CQuarrDevHost& host, const std::vector<std::u16string>& paths, bool save) {
    return Seconds([&] {
        const CQDocTypeRow* row = nullptr;
        IComQDocManager* manager = host.FindDocTypeByExt(u"tsq", &row);
        CWString error;
        for (const std::u16string& path : paths) {
            CComQDocument* document = OpenQDocumentFile(*manager, u"tsq", path.c_str(), error);
            if (!document) continue;
            if (save) {
                CMMem bytes;
                CMemoryOutputStream stream(bytes);
                if (document->SaveToStream(&stream, u"q", error) && stream.Flush()) {
                    std::u16string target = path;
                    target.replace(target.size() - 3, 3, u"anchor.q");
                    WriteToolFile(target.c_str(), bytes.GetBlock(), bytes.GetSize(), false);
                }
            }
            document->Release();
        }
    });
}

void Measure(benchmark::State& state, double goal, bool conversion) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    EditorInstallation install;
    if (!install.Load()) {
        state.SkipWithError("the editor plug-in did not load");
        return;
    }
    std::int64_t peaks[2] = {};
    int run = 0;
    ReportAgainstAnchor(state, goal, {1000, 10000}, [&](std::int64_t documents) {
        const std::string name = "in" + std::to_string(documents);
        const std::vector<std::u16string> paths = WriteDocuments(install.folder.Path() / name, documents);
        AnchorMeasure measure;
        measure.anchor = LoadAll(install.host, paths, conversion);  // also brings the files into the cache
        ResetPeakMemory();
        const std::string out = name + "_out" + std::to_string(run);
        if (conversion) {
            CFolderConversionRequest request;
            request.sourceFolder = install.folder.Stored(name);
            request.outputFolder = install.folder.Stored(out);
            request.flags = kConvertProgramDocuments;
            request.method = 2;
            measure.operation = Seconds([&] { BatchConvertDocumentFormat(install.context, request); });
        } else {
            CAIExportTextsRequest request;
            request.sourceFolder = install.folder.Stored(name);
            request.destinationFolder = install.folder.Stored(out);
            request.withInterface = true;
            measure.operation =
                Seconds([&] { ExportProgramTextsForAI(install.context, request, nullptr, {}, nullptr); });
        }
        peaks[run++ % 2] = PeakMemoryKb();
        fs::remove_all(install.folder.Path() / out);
        return measure;
    });
    state.counters["peak_kb_1000"] = double(peaks[0]);
    state.counters["peak_kb_10000"] = double(peaks[1]);
    const bool memoryMet = peaks[0] > 0 && double(peaks[1]) <= 1.5 * double(peaks[0]);
    state.counters["memory_goal_met"] = memoryMet ? 1 : 0;
    if (!memoryMet) state.counters["goals_met"] = 0;
}

void BM_AIExportTexts(benchmark::State& state) {
    Measure(state, 2, false);
    state.SetLabel("method one with JSON / loading the documents");
}
BENCHMARK(BM_AIExportTexts)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FolderConversion(benchmark::State& state) {
    Measure(state, 1.3, true);
    state.SetLabel("folder conversion to .q / loading and saving the documents");
}
BENCHMARK(BM_FolderConversion)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
