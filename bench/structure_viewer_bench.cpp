// The program-structure viewer's model over generated projects of 1,000 and 10,000 text-form documents
// (each a package, one class and eight methods; one name in ten holds "找"), loaded through the IDE's
// document list with the real editor plug-in: building the tree against asking every document for its
// outline alone (goal 1.5 times), and the name search against one walk over every outline item that
// compares each name with the search text (goal 2 times). Both are timed in the thread's CPU time (the
// tree once, its first-touch page faults included; the search as the median of nine): on a loaded
// machine the wall-clock growth of a search of tens of microseconds measured the other processes. Needs
// a display (the editor measures its font on the screen).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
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

AnchorMeasure Measure(CEditorInstallation& install, std::int64_t documents, bool search) {
    AnchorMeasure measure;
    const std::vector<std::u16string> paths =
        WriteProject(install.folder.Path() / ("p" + std::to_string(documents)), int(documents));
    CBenchDocProvider provider(install.host);
    CComDocList list;
    list.SetProvider(&provider);
    auto* project = new CProjectInstanceInfoSimpleImpl(nullptr);
    std::vector<CQuarrComDoc*> entries;
    for (const std::u16string& path : paths) {
        CQuarrComDoc* entry = nullptr;
        if (!list.GetOrCreate(path.c_str(), &entry, nullptr)) break;
        entries.push_back(entry);
        project->AddDocument(entry->GetDocument());
    }
    const auto askOutlines = [&](std::vector<CQDocStructInfo*>* kept) {
        for (std::int64_t i = 0; i < project->GetDocumentCount(); ++i) {
            CQDocStructInfo* outline = nullptr;
            if (!project->GetDocumentAt(i)->GetStructInfo(&outline, 0) || !outline) continue;
            if (kept)
                kept->push_back(outline);
            else
                outline->Release();
        }
    };
    if (std::int64_t(entries.size()) == documents) {
        CBenchStructHost structHost(list);
        CNoImages images;
        askOutlines(nullptr);  // the editor's first outlines out of the measurements
        if (search) {
            CPrgStructTree tree(structHost, images);
            tree.Build(*project);
            std::vector<CQDocStructInfo*> outlines;
            for (const CPrgStructDocRecord& record : tree.Records()) outlines.push_back(record.outline);
            std::size_t matches = 0;
            measure.operation = MedianCpuSeconds(9, [&] { matches = tree.Search(kSearchText).size(); });
            std::int64_t walked = 0;
            measure.anchor = MedianCpuSeconds(9, [&] { walked = WalkOutlines(outlines); });
            if (std::int64_t(matches) != walked || walked != documents) measure = {};
        } else {
            measure.anchor = CpuSeconds([&] { askOutlines(nullptr); });
            measure.operation = CpuSeconds([&] {
                CPrgStructTree tree(structHost, images);
                tree.Build(*project);
            });
        }
    }
    project->Release();
    for (CQuarrComDoc* entry : entries) entry->Release();
    list.ReleaseAll();
    return measure;
}

void MeasureAtBothSizes(benchmark::State& state, double goal, bool search) {
    MeasureWithEditor(state, goal, {1000, 10000}, [&](CEditorInstallation& install, std::int64_t documents) {
        return Measure(install, documents, search);
    });
}

void BM_StructureViewerTree(benchmark::State& state) {
    MeasureAtBothSizes(state, 1.5, false);
    state.SetLabel("tree build / asking every document for its outline");
}
BENCHMARK(BM_StructureViewerTree)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StructureViewerSearch(benchmark::State& state) {
    MeasureAtBothSizes(state, 2, true);
    state.SetLabel("search matching one item in ten / one walk comparing every outline item");
}
BENCHMARK(BM_StructureViewerSearch)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
