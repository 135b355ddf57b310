// The solution pane at 1,000 and 10,000 documents, each measured against its anchor in the same run
// (needs a display; skipped without one). Counters per size: the operation's and the anchor's seconds
// and their ratio; then how the operation grew from the small to the large size and whether each goal
// was met (ratios within the goal, growth at most 11 times):
// - a rebuild from scratch of a tree whose documents are expanded with 5 classes each, against filling
//   a bare tree control with as many items (goal 1.5);
// - an idle refresh with nothing changed, against one walk of that tree (goal 3);
// - the first rebuild of a fresh solution, binding its documents, against loading them through the
//   document cache alone (goal 1.2).
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "bench/bench_toolkit.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution_view/solution_view.h"
#include "ide/tests/class_list_doc_provider.h"
#include "ide/tests/fake_idle_clock.h"
#include "ide/tests/fake_solution_host.h"

namespace {

using fake_solution_host::kAlphaType;

// A solution of one project with documents of 5 classes each, written as files, and a pane over it.
class PaneFixture {
public:
    explicit PaneFixture(int documents) {
        docs.SetProvider(&provider);
        host.docList = &docs;
        host.openSolution = &solution;
        solution.SetName(u"bench");
        solution.SetPath(folder.File("s.qsln").c_str());
        project = solution.Root().AddNewProject(&solution, host.Type(kAlphaType), u"p",
                                                folder.File("p.qprj").c_str());
        FakeDocument frame(&kProgramRow);
        ClassListSpec spec;
        for (int c = 0; c < 5; ++c)
            spec.records.push_back({0, u"Class" + std::u16string(1, static_cast<char16_t>(u'A' + c))});
        // One document is saved; the others are plain copies of it, so the set-up needs no syncs.
        frame.SaveToFile(folder.File("model.q").c_str());
        for (int i = 0; i < documents; ++i) {
            const std::string name = "d" + std::to_string(i) + ".q";
            std::filesystem::copy_file(folder.OsFile("model.q"), folder.OsFile(name));
            paths.push_back(folder.File(name));
            project->AddDocFile(paths.back().c_str());
            ClassListSpecs()[std::u16string(name.begin(), name.end())] = spec;
        }
        window = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(300, 600));
        view = new CSolutionView(window, solution, clock);
        window->Show();
    }
    ~PaneFixture() {
        window->Destroy();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        for (std::int64_t i = 0; i < project->GetDocFileCount(); ++i)
            project->GetDocFileAt(i)->SetBoundDoc(nullptr);
        docs.ReleaseAll();
        ClassListSpecs().clear();
    }
    // Expands every document item; the items are collected in one walk first.
    void ExpandDocuments() {
        std::vector<wxTreeItemId> documents;
        CollectDocuments(view->GetTree().GetRootItem(), documents);
        for (const wxTreeItemId& item : documents) view->ExpandItem(item, CSolutionView::kExpand);
    }
    void CollectDocuments(const wxTreeItemId& item, std::vector<wxTreeItemId>& documents) {
        CSolutionTreeCtrl& tree = view->GetTree();
        const CSolutionTreeItemData* data = tree.GetData(item);
        if (data && data->kind == kItemDocument) return documents.push_back(item);
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
             child = tree.GetNextChild(item, cookie))
            CollectDocuments(child, documents);
    }
    std::size_t CountItems() { return view->GetTree().GetCount(); }

    ScratchFolder folder;
    fake_solution_host::CFakeSolutionHost host{folder};
    ClassListDocProvider provider;
    CComDocList docs;
    CQSolution solution;
    CQProject* project = nullptr;
    std::vector<std::u16string> paths;
    CFakeIdleClock clock;
    wxFrame* window = nullptr;
    CSolutionView* view = nullptr;
};

double FillBareTree(std::size_t items) {
    auto* window = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(300, 600));
    auto* tree = new wxTreeCtrl(window, wxID_ANY);
    window->Show();
    const double seconds = Seconds([&] {
        tree->Freeze();
        const wxTreeItemId root = tree->AddRoot("root");
        for (std::size_t i = 1; i < items; ++i) tree->AppendItem(root, "item");
        tree->Thaw();
    });
    window->Destroy();
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    return seconds;
}

void WalkTree(wxTreeCtrl& tree, const wxTreeItemId& item, std::size_t& count) {
    ++count;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie))
        WalkTree(tree, child, count);
}

using Measure = AnchorMeasure;

// Runs measure at 1,000 and 10,000 documents; the goal is the largest ratio allowed.
void Report(benchmark::State& state, double goal, const std::function<Measure(int)>& measure) {
    static constexpr std::int64_t kSizes[2] = {1000, 10000};
    ReportAgainstAnchor(state, goal, kSizes, [&](std::int64_t documents) { return measure(static_cast<int>(documents)); });
}

void BM_RebuildExpandedDocuments(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    Report(state, 1.5, [](int documents) {
        PaneFixture pane(documents);
        pane.view->RebuildTree(CSolutionView::kRebuildFromScratch);
        pane.ExpandDocuments();
        Measure m;
        m.operation = Seconds([&] { pane.view->RebuildTree(CSolutionView::kRebuildFromScratch); });
        m.anchor = FillBareTree(pane.CountItems());
        return m;
    });
}
BENCHMARK(BM_RebuildExpandedDocuments)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleRefreshUnchanged(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    Report(state, 3, [](int documents) {
        PaneFixture pane(documents);
        pane.view->RebuildTree(CSolutionView::kRebuildFromScratch);
        pane.ExpandDocuments();
        pane.view->OnIdleRefresh();
        Measure m;
        pane.clock.now += 10000;
        m.operation = Seconds([&] { pane.view->OnIdleRefresh(); });
        std::size_t count = 0;
        m.anchor =
            Seconds([&] { WalkTree(pane.view->GetTree(), pane.view->GetTree().GetRootItem(), count); });
        return m;
    });
}
BENCHMARK(BM_IdleRefreshUnchanged)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstRebuildBindingDocuments(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    Report(state, 1.2, [](int documents) {
        PaneFixture pane(documents);
        Measure m;
        m.operation = Seconds([&] { pane.view->RebuildTree(CSolutionView::kRebuild); });
        CComDocList alone;
        alone.SetProvider(&pane.provider);
        m.anchor = Seconds([&] {
            for (const std::u16string& path : pane.paths) {
                CQuarrComDoc* entry = nullptr;
                if (alone.GetOrCreate(path.c_str(), &entry, nullptr)) entry->Release();
            }
        });
        alone.ReleaseAll();
        return m;
    });
}
BENCHMARK(BM_FirstRebuildBindingDocuments)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
