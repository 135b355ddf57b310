// The library manual's pane and the sample search, each against its anchor in the same run at two sizes:
// - the module search per keystroke ("j", "js", "jsj") over 5,000 and 50,000 module records with the
//   pinyin plug-in's comparator, against the same comparator over the names in a flat array (goal 2×);
// - the find page over generated libraries of 100 and 1,000 documents, against one walk over every
//   outline item comparing its name (goal 2×), both timed in the thread's CPU time;
// - a second, cached sample search over the same generated documents as samples, against the editor's
//   find-all over those documents (goal 1.2×).
// Growth at most 11× for each. Needs a display (the editor measures its font on the screen).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "bench/bench_toolkit.h"
#include "bench/library_bench_fixture.h"
#include "base/qcom_info.h"
#include "base/text_search.h"
#include "ide/docs/lib_manual_search.h"
#include "ide/docs/sample_search.h"
#include "ide/shell/app_messages.h"
#include "ide/shell/sample_search_cache.h"
#include "ide/shell/solution_host_link.h"
#include "ide/solution/solution_host.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/com_query.h"
#include "plugin_api/doc_find_replace.h"
#include "plugin_api/input_method_comparator.h"

namespace {

constexpr const WCHAR* kKeystrokes[] = {u"j", u"js", u"jsj"};

bool StartInstallation(benchmark::State& state, CEditorInstallation& install, bool withPinyin) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display");
        return false;
    }
    if (!install.Load(withPinyin)) {
        state.SkipWithError("the plug-ins did not load");
        return false;
    }
    return true;
}

// Module names of Chinese words and numbers: about one in eight reads "ji suan ji ...".
std::u16string ModuleName(std::int64_t i) {
    static const std::u16string words[] = {u"计算机", u"网络", u"图形", u"数据库", u"界面", u"文件", u"线程", u"声音"};
    return words[std::size_t(i % 8)] + words[std::size_t((i / 8) % 8)] + std::u16string(u"模块") +
           FromOsPath(std::to_string(i));
}

AnchorMeasure MeasureModuleSearch(CQuarrDevHost& host, std::int64_t count) {
    CQComInfoArray modules;
    std::vector<std::u16string> names;
    for (std::int64_t i = 0; i < count; ++i) {
        names.push_back(ModuleName(i));
        auto* module = new CQComInfo;
        module->name.Assign(names.back().c_str());
        modules.Append(module);
    }
    CModuleNameList moduleNames;  // as the catalogue keeps them for each library
    moduleNames.Assign(modules);
    CInputMethodComparator* comparator = host.GetInputMethodComparator(nullptr);
    AnchorMeasure measure;
    std::size_t found = 0, anchorFound = 0;
    measure.operation = MedianSeconds(5, [&] {
        for (const WCHAR* text : kKeystrokes) {
            std::vector<CModuleNameMatch> matches;
            if (comparator->SetInputText(text)) MatchModuleNameList(moduleNames, *comparator, matches);
            found += matches.size();
        }
    });
    measure.anchor = MedianSeconds(5, [&] {
        for (const WCHAR* text : kKeystrokes) {
            if (!comparator->SetInputText(text)) continue;
            for (const std::u16string& name : names) {
                int score = 0;
                if (comparator->MatchChar(name.c_str(), &score)) ++anchorFound;
            }
        }
    });
    comparator->Release();
    if (found == 0 || found != anchorFound) return {};  // nothing measured: the goals are not met
    return measure;
}

void BM_LibraryManualModuleSearch(benchmark::State& state) {
    CEditorInstallation install;
    if (!StartInstallation(state, install, true)) return;
    ReportAgainstAnchor(state, 2, {5000, 50000},
                        [&](std::int64_t count) { return MeasureModuleSearch(install.host, count); });
    state.SetLabel("module search per keystroke / comparator over a flat array of names");
}
BENCHMARK(BM_LibraryManualModuleSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every outline item's name compared once, depth first.
std::size_t WalkEveryItem(const CLoadedLibraryInfo& library, const WCHAR* text) {
    std::size_t found = 0;
    for (const auto& entry : library.documents) {
        std::vector<const CQDocStructItem*> stack{entry->Root()};
        while (!stack.empty()) {
            const CQDocStructItem* item = stack.back();
            stack.pop_back();
            if (FindTextNoCase(item->m_name, text)) ++found;
            for (std::int64_t i = 0; i < item->m_children.GetCount(); ++i) stack.push_back(item->m_children.GetAt(i));
        }
    }
    return found;
}

AnchorMeasure MeasureFindPage(CEditorInstallation& install, std::int64_t documents) {
    const std::string name = "find" + std::to_string(documents);
    WriteLibrary(install.folder.Path() / name / "classlib", int(documents));
    CBenchLibraryCatalogue written(install, name);
    CLibManualCatalogue& catalogue = written.catalogue;
    catalogue.ReloadLibraries(false);
    if (catalogue.GetLibraryCount() != 1) return {};
    const CLoadedLibraryInfo& library = *catalogue.GetLibrary(0);
    AnchorMeasure measure;
    std::size_t listed = 0, walked = 0;
    // Both in CPU time: the small size's timings are shorter than a time slice, the large one's are not.
    measure.operation =
        MedianCpuSeconds(9, [&] { listed = ListSearchResults(library, -1, kAllKinds, u"M19").size(); });
    measure.anchor = MedianCpuSeconds(9, [&] { walked = WalkEveryItem(library, u"M19"); });
    if (listed == 0 || listed != walked) return {};
    return measure;
}

void BM_LibraryManualFindPage(benchmark::State& state) {
    CEditorInstallation install;
    if (!StartInstallation(state, install, false)) return;
    ReportAgainstAnchor(state, 2, {100, 1000},
                        [&](std::int64_t documents) { return MeasureFindPage(install, documents); });
    state.SetLabel("find page / one walk over every outline item");
}
BENCHMARK(BM_LibraryManualFindPage)->Iterations(1)->Unit(benchmark::kMillisecond);

// The search's view of the IDE: the generated samples, steps run at once, results dropped.
class CBenchSampleHost : public ISampleSearchHost {
public:
    CBenchSampleHost(CQuarrDevHost& host, std::u16string samples) : m_host(host), m_samples(std::move(samples)) {}
    bool GetSamplesFolder(const WCHAR*, CWString& folder) override {
        folder.Assign(m_samples.c_str());
        return true;
    }
    const WCHAR* GetPluginFolder() override { return m_host.Folders().pluginsFolder.GetText(); }
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) override {
        return m_host.FindDocTypeByExt(extension, row);
    }
    int RunSteps(const WCHAR*, ProcessStepFunction step, void* data) override {
        double progress = 0;
        std::int64_t first = 0, second = 0;
        int result;
        while ((result = step(&progress, &first, &second, data)) == kStepGoOn) {
        }
        return result;
    }
    std::uint64_t GetTickCount64() override { return 1; }
    void ClearStateText() override {}
    void ShowResults(const WCHAR*, const WCHAR*, const std::vector<CSampleMatch>& matches) override {
        shown = matches.size();
    }
    std::size_t shown = 0;

private:
    CQuarrDevHost& m_host;
    std::u16string m_samples;
};

// Message boxes that show nothing, and the solutions' host with the bench's project type, so the sample
// project loads as a project.
class CNoBoxes : public IMessageBoxHost {
public:
    int ShowSystemMessageBox(const WCHAR*, const WCHAR*, long) override { return 0; }
    void ShowDetailMessageBox(const WCHAR*, const WCHAR*, int) override {}
};

class CBenchSolutionHost : public CSolutionHostLink {
public:
    using CSolutionHostLink::CSolutionHostLink;
    const CProjectTypeEntry* FindProjectType(const WCHAR* id) const override {
        return id && std::u16string_view(id) == entry.typeRecord->projectTypeId ? &entry : nullptr;
    }
    CProjectTypeEntry entry;
};

void CountMatch(const WCHAR*, std::int64_t, std::uint64_t, INT_PTR count) { ++*reinterpret_cast<std::size_t*>(count); }

AnchorMeasure MeasureCachedSampleSearch(CEditorInstallation& install, std::int64_t documents) {
    const std::string name = "samples" + std::to_string(documents);
    const std::vector<std::u16string> paths = WriteLibrary(install.folder.Path() / name, int(documents));
    CWString folder = install.folder.Stored(name);
    folder.AppendBackslash();
    const CProjectTypeRecord type{u"bench.lib.1", u"b.1", u"b", u"基准", u"1.0", nullptr, 0, 0, u"基准", u"", u"tsq", 1, {}};
    CNoBoxes boxes;
    CAppMessages messages(install.host, boxes);
    CBenchSolutionHost solutionHost(install.host, messages);
    solutionHost.entry.typeRecord = &type;
    SetSolutionHost(&solutionHost);
    struct HostReset {
        ~HostReset() { SetSolutionHost(nullptr); }
    } reset;
    {
        CQSolution solution;
        CWString path(folder.GetText());
        path.Append(u"samples.qsln");
        if (!solution.Create(u"samples", path.GetText(), nullptr)) return {};
        CWString projectFile(folder.GetText());
        projectFile.Append(u"p.qprj");
        CQProject* project = solution.Root().AddNewProject(&solution, &solutionHost.entry, u"p", projectFile.GetText());
        if (!project) return {};
        for (const std::u16string& document : paths) project->FindOrAddDocFile(document.c_str(), nullptr, nullptr);
        if (!solution.SaveToFile(solution.GetPath(), nullptr, nullptr)) return {};
    }
    CSampleSearchCache cache;
    CBenchSampleHost host(install.host, folder.GetText());
    CWString error;
    SearchRelatedSamples(cache, host, type, u"M19", error);  // loads the samples
    if (std::int64_t(cache.objects.size()) != documents) return {};
    AnchorMeasure measure;
    measure.operation = MedianSeconds(3, [&] { SearchRelatedSamples(cache, host, type, u"M19", error); });
    std::size_t found = 0;
    measure.anchor = MedianSeconds(3, [&] {
        found = 0;
        for (CCommonRefBase* object : cache.objects) {
            auto* find = QueryComInterface<IComDocFindReplace>(static_cast<CComQDocument*>(object));
            if (find)
                find->FindReplace(u"M19", nullptr, 2, 5, -1, nullptr, nullptr, 0, reinterpret_cast<INT_PTR>(&CountMatch),
                                  reinterpret_cast<INT_PTR>(&found));
        }
    });
    cache.Clear();
    if (found == 0 || host.shown != found) return {};
    return measure;
}

void BM_SampleSearchCached(benchmark::State& state) {
    CEditorInstallation install;
    if (!StartInstallation(state, install, false)) return;
    ReportAgainstAnchor(state, 1.2, {100, 1000},
                        [&](std::int64_t documents) { return MeasureCachedSampleSearch(install, documents); });
    state.SetLabel("second, cached sample search / find-all over the same documents");
}
BENCHMARK(BM_SampleSearchCached)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
