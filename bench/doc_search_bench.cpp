// The next bookmark across a solution of 1,000 and 10,000 program documents of the editor (in their
// binary form, the only bookmark in the last one), against loading the same documents through the
// editor's document manager in the same run. The search loads each document in the background and
// releases it before the next, so its time should stay near the loads' (goal 1.2 times), grow with the
// document count (at most 11 times for 10 times the documents), and its peak memory at 10,000 should stay
// within 1.2 times of that at 1,000.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "bench/bench_toolkit.h"
#include "bench/program_generator.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/ne_look_device.h"
#include "ide/bookmarks/bookmark_search.h"
#include "ide/documents/app_documents.h"
#include "ide/shell/app_messages.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/tests/box_recorder.h"
#include "plugin_api/q_document_file.h"
#include "port/wide_crt.h"
#include "tests/support/fake_plugin_owner.h"
#include "ui/fixed_text_metrics.h"

namespace {

// The editor's document types, as the IDE finds them by extension.
class EditorTypes : public IComDocProvider {
public:
    explicit EditorTypes(IComQDocManager& manager) : m_manager(manager) {}
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) const override {
        for (const CQDocTypeRow* types = m_manager.GetDocTypes(); !IsEmptyText(types->extension); ++types)
            if (_wcsicmp(types->extension, extension) == 0) {
                *row = types;
                return &m_manager;
            }
        return nullptr;
    }
    const WCHAR* GetPluginsFolderPath() const override { return u"\\nowhere\\"; }

private:
    IComQDocManager& m_manager;
};

// The binary form of a small program, without and with a bookmark on its first class.
struct ProgramForms {
    std::string plain, marked;
};

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool MakeForms(CNEComLibPlugin& plugin, const CBenchFolder& folder, ProgramForms& forms) {
    const std::string text = GenerateProgramText(40);
    std::ofstream(folder.Path() / "source.tsq", std::ios::binary).write(text.data(), std::streamsize(text.size()));
    CWString error;
    CComQDocument* document =
        OpenQDocumentFile(plugin.GetDocManager(), u"tsq", folder.Stored("source.tsq").GetText(), error);
    if (!document) return false;
    std::vector<CBackupSaveNotice> notices;
    const bool plainSaved = SaveQDocumentFile(*document, folder.Stored("plain.q").GetText(), u"q",
                                              CBackupSaveOptions{}, notices, error) == BackupSaveResult::kSaved;
    // The bookmark goes on the program's first top-level element.
    const CPrgElementGroup& top = static_cast<CComNEDocument*>(document)->GetData().GetTopGroup();
    const bool marked = top.GetCount() > 0 &&
                        document->SetBookmark(static_cast<std::int64_t>(top.GetAt(0)->GetId()), u"终点", u"");
    const bool markedSaved = marked && SaveQDocumentFile(*document, folder.Stored("marked.q").GetText(), u"q",
                                                         CBackupSaveOptions{}, notices, error) ==
                                           BackupSaveResult::kSaved;
    document->Release();
    if (!plainSaved || !markedSaved) return false;
    forms.plain = ReadBytes(folder.Path() / "plain.q");
    forms.marked = ReadBytes(folder.Path() / "marked.q");
    return true;
}

// The process's resident size now (VmRSS) or at its peak since the last reset (VmHWM), in kilobytes;
// the reset lets each size show its own peak.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

void BM_NextBookmarkAcrossTheSolution(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display");
        return;
    }
    CFixedTextMetrics metrics{96};
    UseNELookDevice(&metrics);
    CNEComLibPlugin plugin;
    EditorTypes types(plugin.GetDocManager());
    CBenchFolder forms;
    ProgramForms bytes;
    if (!MakeForms(plugin, forms, bytes)) {
        state.SkipWithError("the program forms were not made");
        UseNELookDevice(nullptr);
        return;
    }
    CFakePluginOwner owner;
    CBoxRecorder boxes;
    CAppMessages messages(owner, boxes);
    long peak[2] = {}, own[2] = {};
    int run = 0;
    bool found = true;
    const std::int64_t sizes[2] = {1000, 10000};
    ReportAgainstAnchor(state, 1.2, sizes, [&](std::int64_t count) {
        CBenchFolder folder;
        CComDocList cache;
        cache.SetProvider(&types);
        CQSolution solution;
        solution.Create(u"s", folder.Stored("s.qsln").GetText(), nullptr);
        auto* project = new CQProject(&solution, &solution.Root());
        project->SetName(u"p");
        solution.Root().AppendChild(project);
        std::vector<CWString> paths;
        for (std::int64_t i = 0; i < count; ++i) {
            const std::string name = "d" + std::to_string(100000 + i) + ".q";
            const std::string& form = i + 1 == count ? bytes.marked : bytes.plain;
            std::ofstream(folder.Path() / name, std::ios::binary).write(form.data(), std::streamsize(form.size()));
            paths.push_back(folder.Stored(name));
            project->FindOrAddDocFile(paths.back().GetText(), nullptr, nullptr);
        }
        CAppDocuments documents(messages, cache, types, solution);
        AnchorMeasure measure;
        measure.anchor = Seconds([&] {
            for (const CWString& path : paths)
                if (CComQDocument* document = LoadDocumentFile(&types, path.GetText(), nullptr)) document->Release();
        });
        owner.stateTexts.clear();
        ResetPeakMemory();
        const long before = StatusKb("VmRSS:");
        measure.operation = Seconds([&] { CBookmarkSearch(documents).GotoNeighbour(1, nullptr, -1); });
        const int k = run++ % 2;
        peak[k] = StatusKb("VmHWM:");
        own[k] = peak[k] - before;
        // Without a main window the found document opens without a page: no status text means found.
        found = found && owner.stateTexts.empty();
        documents.CloseAllDocuments();
        solution.Reset();
        cache.ReleaseAll();
        return measure;
    });
    state.counters["peak_kb_1000"] = double(peak[0]);
    state.counters["peak_kb_10000"] = double(peak[1]);
    // What the search itself added to the process (its document list and the background document).
    state.counters["search_kb_1000"] = double(own[0]);
    state.counters["search_kb_10000"] = double(own[1]);
    const bool memoryMet = peak[0] > 0 && double(peak[1]) <= 1.2 * double(peak[0]);
    state.counters["memory_goal_met"] = memoryMet ? 1 : 0;
    state.counters["found"] = found ? 1 : 0;
    if (!memoryMet || !found) state.counters["goals_met"] = 0;
    UseNELookDevice(nullptr);
}

}  // namespace

BENCHMARK(BM_NextBookmarkAcrossTheSolution)->Iterations(1)->Unit(benchmark::kSecond);
