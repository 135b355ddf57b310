// The checks of a statement line the caret leaves, and replace all, in a shown editor window on the
// generated programs of 10,000 and 100,000 lines (needs a display; skipped without one):
// - the re-check of the statement at line 50,000 (its middle at 10,000 lines), a call of another class's
//   method (through a local object declared first in the method) with an undeclared name and one argument
//   too few: CompileStatement with a names list and argument completion, then OfferUndeclaredVariables
//   in ask mode 2 (the undo that restores the document runs outside the timing), against ReparseStatement
//   of the same line; goals: at most 10 times the parse, growth from 10,000 to 100,000 lines at most 1.5
//   times, and the callee resolved. The whole Enter keystroke on that line with the window's Update() is
//   printed (enter_s_<size>);
// - replace all of a frequent name against the find-all walk of it; goals: at most 3 times, growth at
//   most 11 times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/anchor_report.h"
#include "bench/bench_toolkit.h"
#include "bench/program_generator.h"
#include "bench/shown_editor.h"
#include "editor/dialogs/insert_var_form.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/ne_global_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_find_all.h"
#include "model/prg_element.h"

namespace {

constexpr std::int64_t kCheckedLine = 50000;
constexpr WCHAR kObjectName[] = u"对象";
constexpr WCHAR kFrequentName[] = u"和";

// The first statement line at or after the row (its middle row in a smaller program).
CPrgElement* StatementAtOrAfter(CNEPrgDocData& data, std::int64_t row) {
    row = std::min<std::int64_t>(row, data.GetTotalRows() / 2);
    ElementRowPos pos;
    for (; data.FindRow(row, pos); ++row)
        if (pos.rowKind == kRowStatement) return pos.element;
    return nullptr;
}

// The call of another class's method through a local object declared first in the statement's method:
// "对象.<method>(未声明名)", the method's first parameter typing the name. Empty when the program has no
// other class with a method.
std::u16string DeclareObjectOfAnotherClass(CNEPrgDocData& data, CPrgElement& statement) {
    const CPrgElement* own = statement.GetOwnerClass();
    CPrgElement* method = statement.FindEnclosingMethod();
    const CPrgElementGroup& top = data.GetTopGroup();
    for (std::int64_t i = 0; method && i < top.GetCount(); ++i) {
        const CPrgElement* cls = top.GetAt(i);
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        if (cls == own || cls->GetKind() != kPrgKindClass || !members) continue;
        for (std::int64_t m = 0; m < members->GetCount(); ++m) {
            if (members->GetAt(m)->GetKind() != kPrgKindMethod) continue;
            CPrgElement* object = method->GetChildGroup(1)->InsertNewElement(kPrgKindVariable, 0);
            object->SetName(kObjectName);
            object->SetDataTypeText(cls->GetName());
            data.RenumberLines();
            return std::u16string(kObjectName) + u"." + members->GetAt(m)->GetName() + u"(未声明名)";
        }
    }
    return {};
}

// Restores the statement's line as a draft of the call (the undo of each run keeps the document as it was).
void MakeDraft(CPrgElement& statement, const std::u16string& call) {
    WriteCellText(statement, kCellLine, 0, call.c_str());
}

struct RecheckMeasure {
    AnchorMeasure measure;
    double enter = 0;
    bool resolved = false;
};

RecheckMeasure Recheck(std::int64_t lines) {
    ShownEditor editor(GenerateProgramText(lines));
    if (!editor.Ok()) return {};
    CNEPrgViewerWnd& view = editor.View();
    CNEPrgDocData& data = editor.Data();
    CPrgElement* statement = StatementAtOrAfter(data, kCheckedLine);
    if (!statement) return {};
    const std::u16string call = DeclareObjectOfAnotherClass(data, *statement);
    if (call.empty()) return {};
    CNEGlobalSetting& global = GetNEGlobalSetting();
    const std::int32_t savedMode = global.auto_insert_var_ask_mode;
    global.auto_insert_var_ask_mode = CNEGlobalSetting::kInsertWithoutAsking;
    RecheckMeasure out;
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        MakeDraft(*statement, call);
        times.push_back(Seconds([&] {
            view.BeginEdit(0);
            UndeclaredVarList list;
            view.CompileStatement(*statement, true, true, &list, true);
            // The callee resolved when completion gave the call its second argument.
            const CPrgElement* called =
                statement->GetGroup0Count() == 2 ? statement->GetGroup0ElementAt(1) : nullptr;
            out.resolved = called && called->GetGroup0Count() == 2;
            view.OfferUndeclaredVariables(list);
            view.EndEditGroup(false, 0);
        }));
        // The undo, outside the re-check, gives the next run the same document.
        view.RunStandardCommand(2, nullptr);
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    out.measure.operation = times[2];
    out.measure.anchor = MedianSeconds(5, [&] {
        MakeDraft(*statement, call);
        benchmark::DoNotOptimize(statement->ReparseStatement());
    });
    // The whole key: the line typed as a draft, the caret at its end, Enter and the window's update.
    MakeDraft(*statement, call);
    data.RenumberLines();
    view.RefreshView(0, false);
    const std::int64_t row = GetFirstDataRow(*statement);
    view.MoveCaretTo(row, 0, std::int64_t(call.size()), false, false, 2, true, -1);
    editor.Paint();
    out.enter = Seconds([&] {
        view.OnChar(13);
        editor.Paint();
    });
    global.auto_insert_var_ask_mode = savedMode;
    return out;
}

void BM_EditorRecheckAgainstParse(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    const std::int64_t sizes[2] = {10000, 100000};
    RecheckMeasure at[2];
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) at[k] = Recheck(sizes[k]);
    bool met = true;
    for (int k = 0; k < 2; ++k) {
        const std::string size = std::to_string(sizes[k]);
        const double ratio = at[k].measure.operation / at[k].measure.anchor;
        state.counters["op_s_" + size] = at[k].measure.operation;
        state.counters["anchor_s_" + size] = at[k].measure.anchor;
        state.counters["ratio_" + size] = ratio;
        state.counters["enter_s_" + size] = at[k].enter;
        state.counters["callee_resolved_" + size] = at[k].resolved ? 1 : 0;
        met = met && ratio <= 10 && at[k].resolved;
    }
    const double growth = at[1].measure.operation / at[0].measure.operation;
    state.counters["growth"] = growth;
    state.counters["goals_met"] = met && growth <= 1.5 ? 1 : 0;
}
BENCHMARK(BM_EditorRecheckAgainstParse)->Iterations(1)->Unit(benchmark::kMillisecond);

AnchorMeasure ReplaceAll(std::int64_t lines) {
    ShownEditor editor(GenerateProgramText(lines));
    if (!editor.Ok()) return {};
    CNEPrgViewerWnd& view = editor.View();
    const NEFindRequest request{kFrequentName, kFindMatchCase | kFindWholeWord, -1, true};
    AnchorMeasure out;
    std::int64_t replaced = 0, found = 0;
    out.operation = Seconds([&] {
        BOOL wrapped = 0;
        replaced = view.FindOrReplace(request, 2, u"合", &wrapped);
    });
    view.RunStandardCommand(2, nullptr);
    out.anchor = Seconds(
        [&] { found = FindAllInProgram(editor.Data().GetTopGroup(), request, [](CPrgElement&, int, const WCHAR*) {}); });
    if (replaced != found || found == 0) out.operation = 1e9;  // a wrong count never meets the goal
    return out;
}

void BM_EditorReplaceAllAgainstFindAll(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    const std::int64_t sizes[2] = {10000, 100000};
    ReportAgainstAnchor(state, 3.0, sizes, ReplaceAll);
}
BENCHMARK(BM_EditorReplaceAllAgainstFindAll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
