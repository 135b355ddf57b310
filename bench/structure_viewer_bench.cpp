// The program-structure viewer's model over generated projects of 1,000 and 10,000 text-form documents
// (each a package, one class and eight methods; one name in ten holds "找"), loaded through the IDE's
// document list with the real editor plug-in: building the tree against asking every document for its
// outline alone (goal 1.5 times), and the name search against one walk over every outline item that
// compares each name with the search text (goal 2 times). Both are timed in the thread's CPU time, the
// sizes timed in turn, as medians (the tree of 15 rounds, the search of 31) and the growth the median of
// the rounds' growths: on a loaded machine the wall-clock growth of a search of tens of microseconds
// measured the other processes. Each timed tree build and outline pass follows an untimed one of the
// same size, so that it does not pay for the pages and caches the other size or the setup left. Needs a
// display (the editor measures its font on the screen).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/text_search.h"
#include "bench/anchor_report.h"
#include "bench/bench_toolkit.h"
#include "bench/editor_installation.h"
#include "ide/docs/structure_viewer/prg_struct_tree.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/com_doc_list.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/project_doc_list.h"

namespace fs = std::filesystem;

namespace {

class CBenchDocProvider : public IComDocProvider {
public:
    explicit CBenchDocProvider(CQuarrDevHost& host) : m_host(host) {}
    IComQDocManager* FindDocTypeByExt(const WCHAR* extension, const CQDocTypeRow** row) const override {
        return m_host.FindDocTypeByExt(extension, row);
    }
    const WCHAR* GetPluginsFolderPath() const override { return u"\\no plug-ins here\\"; }

private:
    CQuarrDevHost& m_host;
};

class CBenchStructHost : public IPrgStructHost {
public:
    explicit CBenchStructHost(CComDocList& list) : m_list(list) {}
    CComQDocument* FindDocumentById(std::int64_t key) override {
        const CQuarrComDoc* entry = m_list.FindById(key);
        return entry ? entry->GetDocument() : nullptr;
    }
    IStateBar* GetStateBar() override { return nullptr; }

private:
    CComDocList& m_list;
};

constexpr WCHAR kSearchText[] = u"找";

// Documents d0.tsq ...: package P<i> (half of them share the package P0, so packages merge), a class
// 找K<i> and eight methods.
std::vector<std::u16string> WriteProject(const fs::path& folder, int documents) {
    fs::create_directories(folder);
    std::vector<std::u16string> paths;
    for (int d = 0; d < documents; ++d) {
        const fs::path file = folder / ("d" + std::to_string(d) + ".tsq");
        std::ofstream doc(file, std::ios::binary);
        doc << "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 P" << (d % 2 ? d : 0) << "\n\n";
        doc << "类 找K" << d << " <公开 @文档 = \"category = 分类.子类\">\n{\n";
        for (int m = 0; m < 8; ++m) doc << "    方法 M" << m << " <公开>\n    {\n    }\n";
        doc << "}\n";
        paths.push_back(FromOsPath(file.string()));
    }
    return paths;
}

// Every outline item's name compared with the text once.
std::int64_t WalkOutlines(const std::vector<CQDocStructInfo*>& outlines) {
    std::int64_t found = 0;
    for (const CQDocStructInfo* outline : outlines) {
        std::vector<const CQDocStructItem*> stack{outline->m_rootItem};
        while (!stack.empty()) {
            const CQDocStructItem* item = stack.back();
            stack.pop_back();
            if (FindTextNoCase(item->m_name, kSearchText)) ++found;
            for (std::int64_t i = item->m_children.GetCount(); i-- > 0;)
                stack.push_back(item->m_children.GetAt(i));
        }
    }
    return found;
}

// A generated project loaded through the IDE's document list, every document asked for its outline
// once so that the editor's first outlines stay out of the measurements.
class CBenchProject {
public:
    CBenchProject(CEditorInstallation& install, std::int64_t documents)
        : m_provider(install.host),
          m_structHost(m_list),
          m_project(new CProjectInstanceInfoSimpleImpl(nullptr)) {
        m_list.SetProvider(&m_provider);
        for (const std::u16string& path :
             WriteProject(install.folder.Path() / ("p" + std::to_string(documents)), int(documents))) {
            CQuarrComDoc* entry = nullptr;
            if (!m_list.GetOrCreate(path.c_str(), &entry, nullptr)) break;
            m_entries.push_back(entry);
            m_project->AddDocument(entry->GetDocument());
        }
        m_loaded = std::int64_t(m_entries.size()) == documents;
        if (m_loaded) AskOutlines();
    }
    ~CBenchProject() {
        m_project->Release();
        for (CQuarrComDoc* entry : m_entries) entry->Release();
        m_list.ReleaseAll();
    }
    CBenchProject(const CBenchProject&) = delete;
    CBenchProject& operator=(const CBenchProject&) = delete;

    // False when a document did not load.
    bool IsLoaded() const { return m_loaded; }
    // Every document asked for its outline, which is released.
    void AskOutlines() {
        for (std::int64_t i = 0; i < m_project->GetDocumentCount(); ++i) {
            CQDocStructInfo* outline = nullptr;
            if (m_project->GetDocumentAt(i)->GetStructInfo(&outline, 0) && outline) outline->Release();
        }
    }
    // Every document's outline, kept (the caller releases them).
    std::vector<CQDocStructInfo*> KeepOutlines() {
        std::vector<CQDocStructInfo*> outlines;
        for (std::int64_t i = 0; i < m_project->GetDocumentCount(); ++i) {
            CQDocStructInfo* outline = nullptr;
            if (m_project->GetDocumentAt(i)->GetStructInfo(&outline, 0) && outline) outlines.push_back(outline);
        }
        return outlines;
    }
    std::unique_ptr<CPrgStructTree> BuildTree() {
        auto tree = std::make_unique<CPrgStructTree>(m_structHost, m_images);
        tree->Build(*m_project);
        return tree;
    }

private:
    CBenchDocProvider m_provider;
    CComDocList m_list;
    CBenchStructHost m_structHost;
    CNoImages m_images;
    CProjectInstanceInfoSimpleImpl* m_project;
    std::vector<CQuarrComDoc*> m_entries;
    bool m_loaded = false;
};

// The projects of both sizes, loaded first; false (and the run skipped) when a document did not load.
bool LoadProjects(benchmark::State& state, CEditorInstallation& install, const std::int64_t (&sizes)[2],
                  std::unique_ptr<CBenchProject> (&projects)[2]) {
    for (int k = 0; k < 2; ++k) {
        projects[k] = std::make_unique<CBenchProject>(install, sizes[k]);
        if (!projects[k]->IsLoaded()) {
            state.SkipWithError("a document did not load");
            return false;
        }
    }
    return true;
}

// The tree built (and dropped) against every document asked once for its outline, in rounds.
void MeasureTree(benchmark::State& state, CEditorInstallation& install, const std::int64_t (&sizes)[2]) {
    constexpr int kTreeRounds = 15;
    std::unique_ptr<CBenchProject> projects[2];
    if (!LoadProjects(state, install, sizes, projects)) return;
    ReportSettledAgainstAnchor(
        state, 1.5, sizes, kTreeRounds, [&](int k) { projects[k]->BuildTree(); },
        [&](int k) { projects[k]->AskOutlines(); });
}

// Both projects and their trees made first, then one search and one walk at each size in turn,
// kSearchRuns times: a search of microseconds shifts by half between stretches of a loaded machine,
// and timed in turn both sizes meet each stretch alike. The walk reads the documents' outlines, asked for
// once more and kept, as the tree keeps only its notes of them. Each timed search follows an untimed one, as in
// a run of searches, so that it does not pay for the other size's walk having filled the caches.
void MeasureSearch(benchmark::State& state, CEditorInstallation& install, const std::int64_t (&sizes)[2]) {
    constexpr int kSearchRuns = 31;
    std::unique_ptr<CBenchProject> projects[2];
    std::unique_ptr<CPrgStructTree> trees[2];
    std::vector<CQDocStructInfo*> outlines[2];
    const auto releaseOutlines = [&] {
        for (std::vector<CQDocStructInfo*>& kept : outlines)
            for (CQDocStructInfo* outline : kept) outline->Release();
    };
    if (!LoadProjects(state, install, sizes, projects)) return;
    for (int k = 0; k < 2; ++k) {
        trees[k] = projects[k]->BuildTree();
        outlines[k] = projects[k]->KeepOutlines();
    }
    bool agreed = true;
    ReportInterleavedAgainstAnchor(state, 2, sizes, kSearchRuns, [&](int k) {
        std::size_t matches = 0;
        std::int64_t walked = 0;
        AnchorMeasure measure;
        trees[k]->Search(kSearchText);
        measure.operation = CpuSeconds([&] { matches = trees[k]->Search(kSearchText).size(); });
        measure.anchor = CpuSeconds([&] { walked = WalkOutlines(outlines[k]); });
        agreed = agreed && std::int64_t(matches) == walked && walked == sizes[k];
        return measure;
    });
    releaseOutlines();
    if (!agreed) state.SkipWithError("the search and the walk disagree");
}

constexpr std::int64_t kDocuments[2] = {1000, 10000};

void BM_StructureViewerTree(benchmark::State& state) {
    WithEditor(state, [&](CEditorInstallation& install) { MeasureTree(state, install, kDocuments); });
    state.SetLabel("tree build / asking every document for its outline");
}
BENCHMARK(BM_StructureViewerTree)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StructureViewerSearch(benchmark::State& state) {
    WithEditor(state, [&](CEditorInstallation& install) { MeasureSearch(state, install, kDocuments); });
    state.SetLabel("search matching one item in ten / one walk comparing every outline item");
}
BENCHMARK(BM_StructureViewerSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
