// One state update of the solution pane's 26 commands with one item selected, in trees of 2,000 and
// 20,000 items, against one walk of a bare tree control of as many items in the same run (needs a
// display; skipped without one); medians of seven. Goal: ratio at most 2, growth at most 11 times.
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <string>

#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "bench/bench_toolkit.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ide/solution_view/pane_commands.h"
#include "ide/solution_view/solution_view.h"
#include "ide/tests/fake_idle_clock.h"
#include "ide/tests/recording_pane_host.h"
#include "plugin_api/function_processor.h"

namespace {

constexpr int kPaneCommands[] = {
    kCmdPaneOpen,          kCmdPaneOpenFolder,    kCmdPaneRename,        kCmdPaneNewFolder,
    kCmdPaneNewDocument,   kCmdPaneExistingDocuments, kCmdPaneNewProject, kCmdPaneExistingProject,
    kCmdPaneCut,           kCmdPaneCopy,          kCmdPaneProperties,    kCmdPaneDelete,
    kCmdPanePaste,         kCmdPaneSetActive,     kCmdPaneBuildRelease,  kCmdPaneBuildDebug,
    kCmdPaneDebugRun,      kCmdPaneProgramStructure, kCmdPaneModules,    kCmdPaneReloadModule,
    kCmdPaneMoveUp,        kCmdPaneMoveDown,      kCmdPaneSort,          kCmdPaneComponentPrograms,
    kCmdPaneConvertFormat, kCmdPaneStatistics};

// An odd number, so that the median is the time of a real run. The pane and its anchor use the
// same number.
constexpr int kRuns = 7;

// Counts the item and everything below it. Each level of the recursion needs a cookie of its own,
// as it holds the position among that item's children.
void WalkTree(wxTreeCtrl& tree, const wxTreeItemId& item, std::size_t& count) {
    ++count;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        WalkTree(tree, child, count);
}

// A bare tree of as many items, walked once.
double WalkBareTree(std::size_t items) {
    auto* window = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(300, 600));
    auto* tree = new wxTreeCtrl(window, wxID_ANY);
    window->Show();
    // Keeps the control from repainting for each of the thousands of appended items; Thaw has to
    // follow before the walk is timed.
    tree->Freeze();
    const wxTreeItemId root = tree->AddRoot("root");
    // Starts at 1 because the root is an item too: 2,000 items are the root and 1,999 children.
    for (std::size_t i = 1; i < items; ++i) tree->AppendItem(root, "item");
    tree->Thaw();
    // Not reset between the runs, so it adds up over them; it only gives the walk a result and is
    // not checked.
    std::size_t count = 0;
    const double seconds = MedianSeconds(kRuns, [&] { WalkTree(*tree, root, count); });
    // Destroy takes the child tree along with the frame, but a top-level window may be deleted
    // later than the call. The loop below dispatches the events still queued, so that they do not
    // fall into the next measurement.
    window->Destroy();
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    return seconds;
}

// A project of text documents (no class lists, nothing read) under the pane, one document selected.
AnchorMeasure MeasureUpdate(std::int64_t items) {
    ScratchFolder folder;
    fake_solution_host::CFakeSolutionHost host{folder};
    CComDocList docs;
    host.docList = &docs;
    CQSolution solution;
    host.openSolution = &solution;
    solution.SetName(u"bench");
    solution.SetPath(folder.File("s.qsln").c_str());
    CQProject* project = solution.Root().AddNewProject(&solution, host.Type(fake_solution_host::kAlphaType), u"p",
                                                       folder.File("p.qprj").c_str());
    // Two items are left for the solution and the project: 2,000 items mean 1,998 documents.
    for (std::int64_t i = 0; i + 2 < items; ++i)
        project->AddDocFile(folder.File("d" + std::to_string(i) + ".txt").c_str());
    CFakeIdleClock clock;
    auto* window = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(300, 600));
    auto* view = new CSolutionView(window, solution, clock);
    // The view gets only this object's address, so it has to live as long as the view may call its
    // host.
    RecordingPaneHost pane;
    view->SetPaneHost(&pane);
    window->Show();
    // Has to come before the selection below, which looks up the document's item in the built
    // tree.
    view->RebuildTree(CSolutionView::kRebuildFromScratch);
    // The middle document, index 999 of 1,998, so that a search through the list from either end
    // has half of it to pass.
    view->GetTree().SelectOnly(view->GetTree().FindItemByData(project->GetDocFileAt(project->GetDocFileCount() / 2)));
    AnchorMeasure m;
    m.operation = MedianSeconds(kRuns, [&] {
        // Part of each timed run, so that a later run does not profit from what the view kept of
        // the selection in an earlier one.
        view->ForgetSelection();
        for (const int id : kPaneCommands) {
            // A fresh zeroed state for each command, so that nothing set for one carries over to
            // the next. Passing its address asks for the command's state instead of carrying it
            // out, which matters as the list holds delete and cut.
            CCommandState state{};
            view->RunCommand(id, &state);
        }
    });
    // Takes the real item count of the pane's tree, not the requested one, so both sides cover
    // equally many items. It has to be read before the window is destroyed.
    m.anchor = WalkBareTree(view->GetTree().GetCount());
    window->Destroy();
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    return m;
}

void BM_PaneCommandStates(benchmark::State& state) {
    // Has to succeed before any window is made, and MeasureUpdate makes two frames for each size.
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    // The sizes are ten times apart, so linear work grows 10 times and the goal of 11 leaves a
    // tenth for noise.
    static constexpr std::int64_t kSizes[2] = {2000, 20000};
    ReportAgainstAnchor(state, 2, kSizes, MeasureUpdate);
}
// One iteration is enough, since MeasureUpdate repeats the work and takes the medians itself.
BENCHMARK(BM_PaneCommandStates)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
