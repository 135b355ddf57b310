// Editing in the editor window, each measured against an anchor in the same run at two sizes (needs a
// display; skipped without one):
// - typing: 200 "字" typed through OnChar at line 50,000 of a generated program (its middle line at
//   10,000 lines), each followed by Update() and the window's paint, against the same characters through
//   the window's InsertTextAtCaret; goals: median and 90th percentile at most 1.2 times the anchor's, and
//   from 10,000 to 100,000 lines at most 1.5 times growth;
// - the undo log: an undo, a redo and IsModified after a save with 1,000 and 10,000 groups logged;
//   goal: at most 1.5 times growth;
// - deletion: 1,000 and 10,000 whole statements in a body's middle deleted, undone and redone, each
//   against CopyElementsFrom of the same statements; goals: at most 3 times the anchor, growth at most
//   11 times.
// Each benchmark prints one line per goal, "goal met" or "goal not met" with the figures it compared.
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "bench/bench_toolkit.h"
#include "bench/program_generator.h"
#include "bench/shown_editor.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/tests/window/recording_viewer_owner.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/q_document_file.h"

namespace {

constexpr int kKeystrokes = 200;
constexpr std::int64_t kTypingLine = 50000;

// One line per goal: its name, the verdict and the figures compared.
bool ReportGoal(const char* name, double value, double limit) {
    const bool met = value <= limit;
    std::printf("%s: %s (%.3g, at most %.3g)\n", name, met ? "goal met" : "goal not met", value, limit);
    return met;
}

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::size_t(q * double(values.size() - 1))];
}

// A program text with one method whose body holds the statements.
std::string BodyProgram(std::int64_t statements) {
    std::string text = "<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.删除\n\n类 长 {\n    方法 m {\n";
    for (std::int64_t i = 0; i < statements; ++i) text += "        和 = " + std::to_string(i) + "\n";
    return text + "    }\n}\n";
}

// Per-keystroke seconds of 200 "字" at the typing line, through OnChar or InsertTextAtCaret.
std::vector<double> TypeAtLine(ShownEditor& editor, bool throughOnChar) {
    CNEPrgViewerWnd& view = editor.View();
    const std::int64_t row = std::min<std::int64_t>(kTypingLine, editor.Data().GetTotalRows() / 2);
    view.MoveCaretTo(row, 0, 0, false, false, 2, true, -1);
    editor.Paint();
    std::vector<double> times;
    for (int i = 0; i < kKeystrokes; ++i)
        times.push_back(Seconds([&] {
            if (throughOnChar) view.OnChar(u'字');
            else view.InsertTextAtCaret(u"字");
            editor.Paint();
        }));
    return times;
}

void BM_EditorTypingAgainstInsertText(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    const std::int64_t sizes[2] = {10000, 100000};
    double median[2] = {}, p90[2] = {};
    bool met = true;
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) {
            ShownEditor editor(GenerateProgramText(sizes[k]));
            if (!editor.Ok()) return state.SkipWithError("the program did not open");
            const std::vector<double> anchor = TypeAtLine(editor, false);
            const std::vector<double> typed = TypeAtLine(editor, true);
            median[k] = Quantile(typed, 0.5);
            p90[k] = Quantile(typed, 0.9);
            const std::string size = std::to_string(sizes[k]);
            state.counters["median_s_" + size] = median[k];
            state.counters["p90_s_" + size] = p90[k];
            state.counters["anchor_median_s_" + size] = Quantile(anchor, 0.5);
            state.counters["anchor_p90_s_" + size] = Quantile(anchor, 0.9);
            met = ReportGoal(("typing median against InsertTextAtCaret at " + size).c_str(),
                             median[k] / Quantile(anchor, 0.5), 1.2) & met;
            met = ReportGoal(("typing p90 against InsertTextAtCaret at " + size).c_str(), p90[k] / Quantile(anchor, 0.9),
                             1.2) & met;
        }
    state.counters["growth"] = median[1] / median[0];
    met = ReportGoal("typing growth from 10,000 to 100,000 lines", median[1] / median[0], 1.5) & met;
    state.counters["goals_met"] = met ? 1 : 0;
}
BENCHMARK(BM_EditorTypingAgainstInsertText)->Iterations(1)->Unit(benchmark::kMillisecond);

// Seconds of an undo, a redo and IsModified after a save with the groups logged. Every line takes ten
// groups at both sizes, so the line an undo re-reads is as long with 10,000 groups as with 1,000.
double UndoRedoModified(std::int64_t groups) {
    const std::int64_t lines = groups / 10;
    ShownEditor editor(BodyProgram(lines));
    if (!editor.Ok()) return 0;
    CNEPrgViewerWnd& view = editor.View();
    CNEPrgDocData& data = editor.Data();
    const std::int64_t first = data.GetTotalRows() - lines;
    for (std::int64_t i = 0; i < groups; ++i) {
        view.MoveCaretTo(first + i % lines, 0, 0, false, false, 0, false, -1);
        view.InsertTextAtCaret(u"x");
    }
    data.SetModifiedState(false);
    CMMem state;
    bool stepped = true;
    // The median of several rounds: one round is a few microseconds, mostly noise.
    const double seconds = MedianSeconds(101, [&] {
        stepped = data.GetUndoLog().Undo(nullptr, &state) && stepped;
        stepped = data.GetUndoLog().Redo(nullptr, &state) && stepped;
        benchmark::DoNotOptimize(data.IsModified());
    });
    return stepped ? seconds : 0;
}

void BM_EditorUndoLogSteps(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    double at[2] = {};
    for (auto _ : state) {
        at[0] = UndoRedoModified(1000);
        at[1] = UndoRedoModified(10000);
    }
    if (at[0] <= 0 || at[1] <= 0) return state.SkipWithError("the logged groups did not undo and redo");
    state.counters["op_s_1000"] = at[0];
    state.counters["op_s_10000"] = at[1];
    state.counters["growth"] = at[1] / at[0];
    state.counters["goals_met"] = ReportGoal("undo, redo and IsModified growth from 1,000 to 10,000 groups",
                                            at[1] / at[0], 1.5)
                                      ? 1
                                      : 0;
}
BENCHMARK(BM_EditorUndoLogSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

// Deleting the middle third of a body of 3n statements as a selection of rows, its undo and its redo,
// each against copying the same statements into a free group; the body's count checks every step.
struct DeletionTimes {
    double remove = 0, undo = 0, redo = 0, anchor = 0;
};

DeletionTimes DeleteStatements(std::int64_t n) {
    ShownEditor editor(BodyProgram(3 * n));
    if (!editor.Ok()) return {};
    CNEPrgViewerWnd& view = editor.View();
    CNEPrgDocData& data = editor.Data();
    const std::int64_t first = data.GetTotalRows() - 3 * n + n;
    ElementRowPos pos;
    data.FindRow(first, pos);
    CPrgElementGroup* body = pos.element->GetGroup();
    const std::int64_t firstIndex = body->IndexOf(pos.element);
    DeletionTimes out;
    // The anchor copies the statements the selection covers: the source holds exactly them.
    CPrgElementGroup source(nullptr, nullptr);
    source.CopyElementsFrom(body, firstIndex + n, 0, nullptr, nullptr);
    source.RemoveElements(0, firstIndex);
    out.anchor = MedianSeconds(3, [&] {
        CPrgElementGroup copy(nullptr, nullptr);
        copy.CopyElementsFrom(&source, n, 0, nullptr, nullptr);
    });
    ViewSelection rows;
    rows.anchorRow = first;
    rows.caretRow = first + n - 1;
    rows.rowMode = true;
    view.SetSelection(rows, 0, false, -1);
    out.remove = Seconds([&] { view.OnChar(8); });  // Backspace deletes the selection
    bool counted = body->GetCount() == 2 * n;
    // Undo and redo alternate three times: the medians, since one step at 1,000 statements is well under a
    // millisecond and a single timing of it is mostly the machine's noise.
    std::vector<double> undos, redos;
    for (int round = 0; round < 3; ++round) {
        undos.push_back(Seconds([&] { view.RunStandardCommand(2, nullptr); }));
        counted = counted && body->GetCount() == 3 * n;
        redos.push_back(Seconds([&] { view.RunStandardCommand(3, nullptr); }));
        counted = counted && body->GetCount() == 2 * n;
    }
    if (!counted) return {};
    out.undo = MedianOf(std::move(undos));
    out.redo = MedianOf(std::move(redos));
    return out;
}

void BM_EditorDeleteStatementsAgainstCopy(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    const std::int64_t sizes[2] = {1000, 10000};
    DeletionTimes at[2];
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) at[k] = DeleteStatements(sizes[k]);
    if (at[0].anchor <= 0 || at[1].anchor <= 0) return state.SkipWithError("the deletion did not take its statements");
    bool met = true;
    const struct {
        const char* name;
        double DeletionTimes::*time;
    } steps[] = {{"delete", &DeletionTimes::remove}, {"undo", &DeletionTimes::undo}, {"redo", &DeletionTimes::redo}};
    for (const auto& step : steps) {
        for (int k = 0; k < 2; ++k) {
            const std::string size = std::to_string(sizes[k]);
            const double ratio = at[k].*step.time / at[k].anchor;
            state.counters[std::string(step.name) + "_s_" + size] = at[k].*step.time;
            state.counters[std::string(step.name) + "_ratio_" + size] = ratio;
            met = ReportGoal((std::string(step.name) + " of " + size + " statements against CopyElementsFrom").c_str(),
                             ratio, 3) &
                  met;
        }
        const double growth = at[1].*step.time / at[0].*step.time;
        state.counters[std::string(step.name) + "_growth"] = growth;
        met = ReportGoal((std::string(step.name) + " growth from 1,000 to 10,000 statements").c_str(), growth, 11) & met;
    }
    for (int k = 0; k < 2; ++k) state.counters["anchor_s_" + std::to_string(sizes[k])] = at[k].anchor;
    state.counters["goals_met"] = met ? 1 : 0;
}
BENCHMARK(BM_EditorDeleteStatementsAgainstCopy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
