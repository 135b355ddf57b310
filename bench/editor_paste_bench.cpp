// Pasting copied statements in the editor window, measured against an anchor in the same run at two
// sizes (needs a display; skipped without one): 1,000 and 10,000 statements copied and pasted into the
// middle of a 10,000-statement body of a generated program of about 100,000 lines, then the paste's undo
// and redo. The anchor reads the same clip's element records into a scratch group. Goals: the paste at
// most 3 times the anchor, its undo at most 2 times and its redo at most 3 times; each grows at most 11
// times from the small to the large size.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/anchor_report.h"
#include "bench/program_generator.h"
#include "bench/shown_editor.h"
#include "editor/editing/ne_clip_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr std::int64_t kBodyStatements = 10000;

// The generated program with one more class whose method holds the long body.
std::string ProgramWithLongBody() {
    std::string text = GenerateProgramText(100000 - kBodyStatements);
    text += "\n类 长 {\n    方法 m {\n";
    for (std::int64_t i = 0; i < kBodyStatements; ++i) text += "        和 = " + std::to_string(i) + "\n";
    return text + "    }\n}\n";
}

RowPos Caret(const CNEPrgViewerWnd& view) {
    const ViewSelection& s = view.GetSelection();
    return RowPos{s.caretRow, s.caretCell, s.caretChar};
}

struct PasteTimes {
    double paste = 0, undo = 0, redo = 0, anchor = 0;
};

PasteTimes PasteStatements(const std::string& program, std::int64_t n) {
    ShownEditor editor(program);
    if (!editor.Ok()) return {};
    CNEPrgViewerWnd& view = editor.View();
    CNEPrgDocData& data = editor.Data();
    const std::int64_t bodyStart = data.GetTotalRows() - kBodyStatements;
    // The copy: n statements from the body's start.
    ViewSelection rows;
    rows.anchorRow = bodyStart;
    rows.caretRow = bodyStart + std::min(n, kBodyStatements) - 1;
    rows.rowMode = true;
    CMMem clip;
    CWString text;
    BuildClipData(view, rows, clip, text);
    view.MoveCaretTo(bodyStart + kBodyStatements / 2, 0, 0, false, false, 0, false, -1);
    PasteTimes out;
    out.paste = Seconds([&] {
        view.RunEditFrame([&] { view.InsertTextAt(Caret(view), reinterpret_cast<const WCHAR*>(clip.GetData()), clip.GetSize()); });
    });
    out.undo = Seconds([&] { view.RunStandardCommand(2, nullptr); });
    out.redo = Seconds([&] { view.RunStandardCommand(3, nullptr); });
    CPrgElementGroup scratch(nullptr, nullptr);
    out.anchor = Seconds([&] {
        CMemoryInputStream stream(clip.GetData(), clip.GetSize());
        std::int32_t header[4];
        for (std::int32_t& word : header) stream.ReadInt32(&word);
        ReadClipElements(stream, header[3], scratch);
    });
    return out;
}

void BM_EditorPasteStatementsAgainstClipRead(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    const std::string program = ProgramWithLongBody();
    const std::int64_t sizes[2] = {1000, 10000};
    PasteTimes at[2];
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) at[k] = PasteStatements(program, sizes[k]);
    bool met = true;
    const struct {
        const char* name;
        double PasteTimes::*time;
        double goal;
    } parts[] = {{"paste", &PasteTimes::paste, 3}, {"undo", &PasteTimes::undo, 2}, {"redo", &PasteTimes::redo, 3}};
    for (const auto& part : parts) {
        for (int k = 0; k < 2; ++k) {
            const std::string size = std::to_string(sizes[k]);
            const double ratio = at[k].*part.time / at[k].anchor;
            state.counters[std::string(part.name) + "_s_" + size] = at[k].*part.time;
            state.counters[std::string(part.name) + "_ratio_" + size] = ratio;
            met = met && ratio <= part.goal;
        }
        const double growth = at[1].*part.time / at[0].*part.time;
        state.counters[std::string(part.name) + "_growth"] = growth;
        met = met && growth <= 11;
    }
    for (int k = 0; k < 2; ++k) state.counters["anchor_s_" + std::to_string(sizes[k])] = at[k].anchor;
    state.counters["goals_met"] = met ? 1 : 0;
}
BENCHMARK(BM_EditorPasteStatementsAgainstClipRead)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
