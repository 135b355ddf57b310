// Code assistance in the editor window under a display with the IDE's real list popup and tip label
// (skipped without a display), each at two sizes in one run:
// - completion: a project of 5,000 and 50,000 candidate names (global classes with a static method each,
//   and ordinary classes); on a statement line "zgr" matches 100 of them, so the whole walk runs, and
//   UpdateAutoTipList refills the open popup. Anchor: the same comparator's SetInputText and MatchChar
//   over the same names in a flat array. The first opening and a text that stops at 128 names are printed
//   too. Goals: at most 2 times the anchor, growth at most 11 times;
// - the parameter tip and the parameter-name tips on a parameter line of a call at line 50,000 of the
//   generated 10,000- and 100,000-line programs (their middle line for the smaller one); goal: growth at
//   most 1.5 times, since the exact resolution must not walk the document.
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text_convert.h"
#include "bench/anchor_report.h"
#include "bench/bench_toolkit.h"
#include "bench/program_generator.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/tests/window/recording_viewer_owner.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "ide/shell/tip_windows.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "pinyin/icpy_com_lib_plugin.h"
#include "plugin_api/platform_interfaces.h"
#include "pinyin/sqp_comparator.h"
#include "plugin_api/project_doc_list.h"
#include "tests/support/fake_plugin_owner.h"

namespace {

constexpr int kRuns = 9;
constexpr std::int64_t kMatching = 100;  // names 中国人<i>, matched by "zgr"
constexpr std::int64_t kCallLine = 50000;

// The IDE's part: the list popup, the tip label and the pinyin comparator.
class CAssistHost : public CFakePluginOwner {
public:
    CInputMethodComparator* GetInputMethodComparator(CInputMethodComparator** out) override {
        auto* made = new CSQPComparator(&PinyinPlugin().GetPinyinTable());
        if (out) *out = made;
        return made;
    }
    BOOL CreateTipListWindow(wxWindow* parent, std::int64_t style, CComTipListWindow** window) override {
        *window = list = new CQuarrDevTipListWindow(parent, style != 0);
        return 1;
    }
    BOOL CreateTipLabelWindow(wxWindow* parent, CComTipLabelWindow** window) override {
        *window = new CQuarrDevTipLabelWindow(parent);
        return 1;
    }
    CQuarrDevTipListWindow* list = nullptr;
};

// A program document shown in a frame, alone in its project.
class AssistEditor {
public:
    explicit AssistEditor(const std::u16string& text) {
        SetNEPluginOwner(&m_host);
        m_frame = ShowBenchFrame("editor assistance");
        CComQDocument* made = nullptr;
        if (m_plugin.GetDocManager().CreateDocument(u"q", &made) != 0) return;
        m_document = static_cast<CComNEDocument*>(made);
        CWString report;
        m_document->GetData().Clear();
        if (!m_document->GetData().LoadFromSourceText(text.c_str(), &report)) return;
        m_document->GetData().RenumberLines();
        m_list = new CProjectInstanceInfoSimpleImpl(&m_type);
        m_list->AddDocument(m_document);
        m_owner.docList = m_list;
        m_viewer = static_cast<CComNEDocViewer*>(m_document->CreateViewer(m_frame, &m_owner));
        if (!m_viewer) return;
        m_viewer->GetWindowHandle()->SetSize(0, 0, 1200, 800);
        m_window = m_viewer->GetContainer()->GetViewWindow();
        m_window->SetFocus();
        Pump();
    }
    ~AssistEditor() {
        if (m_viewer) m_viewer->DetachFromDocument();
        m_owner.docList = nullptr;
        if (m_list) m_list->Release();
        if (m_document) m_document->Release();
        m_frame->Destroy();
        Pump();
        SetNEPluginOwner(nullptr);
    }
    bool Ok() const { return m_viewer != nullptr; }
    CNEPrgViewerWnd& View() { return *m_viewer->GetView(); }
    CNEPrgDocData& Data() { return m_document->GetData(); }
    CAssistHost& Host() { return m_host; }
    static void Pump() {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
    }

private:
    CAssistHost m_host;
    CNEComLibPlugin m_plugin;
    CRecordingViewerOwner m_owner;
    CProjectTypeRecord m_type{};
    CProjectInstanceInfoSimpleImpl* m_list = nullptr;
    wxFrame* m_frame = nullptr;
    CComNEDocument* m_document = nullptr;
    CComNEDocViewer* m_viewer = nullptr;
    CNEViewerWindow* m_window = nullptr;
};

// A program of the names: a quarter global classes with one static method each, the rest ordinary
// classes (the first 100 of them named 中国人<i>), and a method whose body the caret stands in.
std::u16string CandidateProgram(std::int64_t names, std::vector<std::u16string>& out) {
    std::u16string text = u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 测量.补全\n\n";
    const std::int64_t globals = names / 4;
    for (std::int64_t i = 0; i < globals; ++i) {
        const std::u16string number = CWString().Format(u"%lld", static_cast<long long>(i)).GetText();
        out.push_back(u"全局" + number);
        out.push_back(u"静" + number);
        text += u"类 全局" + number + u" <公开 @全局类 = 真>\n{\n    方法 静" + number + u" <公开 静态>\n    {\n    }\n}\n";
    }
    for (std::int64_t i = 0; i < names - 2 * globals; ++i) {
        const std::u16string number = CWString().Format(u"%lld", static_cast<long long>(i)).GetText();
        out.push_back((i < kMatching ? u"中国人" : u"普通") + number);
        text += u"类 " + out.back() + u" <公开>\n{\n}\n";
    }
    return text + u"类 场所 <公开>\n{\n    方法 动作 <公开>\n    {\n        和 = 1\n    }\n}\n";
}

struct CompletionTimes {
    AnchorMeasure refill;
    double firstOpening = 0, stopsAt128 = 0;
    std::int64_t shown = 0;
};

CompletionTimes MeasureCompletion(std::int64_t names) {
    std::vector<std::u16string> candidates;
    AssistEditor editor(CandidateProgram(names, candidates));
    CompletionTimes out;
    if (!editor.Ok()) return out;
    CNEPrgViewerWnd& view = editor.View();
    const std::int64_t line = editor.Data().GetTotalRows() - 2;  // 和 = 1
    view.MoveCaretTo(line, 0, 5, false, false, 0, true, -1);
    for (WCHAR c : std::u16string(u" + zgr")) view.OnChar(c);
    CQuarrDevTipListWindow* list = editor.Host().list;
    if (!list || !list->GetWindowHandle()) return out;
    list->CloseList();
    out.firstOpening = Seconds([&] { view.UpdateAutoTipList(); });
    out.refill.operation = MedianSeconds(kRuns, [&] { view.UpdateAutoTipList(); });
    out.shown = list->GetWindowHandle() ? 1 : 0;
    CSQPComparator comparator(&PinyinPlugin().GetPinyinTable());
    out.refill.anchor = MedianSeconds(kRuns, [&] {
        comparator.SetInputText(u"zgr");
        int score = 0, matched = 0;
        for (const std::u16string& name : candidates) matched += comparator.MatchChar(name.c_str(), &score);
        benchmark::DoNotOptimize(matched);
    });
    for (int i = 0; i < 3; ++i) view.OnChar(8);  // "zgr" back to "pt": 普通<i> match by the thousand
    for (WCHAR c : std::u16string(u"pt")) view.OnChar(c);
    out.stopsAt128 = MedianSeconds(kRuns, [&] { view.UpdateAutoTipList(); });
    list->CloseList();
    return out;
}

void BM_EditorCompletionAgainstMatching(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    if (PinyinPlugin().LoadPinyinTable() != 1) return state.SkipWithError("no pinyin table");
    const std::int64_t sizes[2] = {5000, 50000};
    CompletionTimes at[2];
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) at[k] = MeasureCompletion(sizes[k]);
    bool met = true;
    for (int k = 0; k < 2; ++k) {
        const std::string size = std::to_string(sizes[k]);
        state.counters["refill_s_" + size] = at[k].refill.operation;
        state.counters["anchor_s_" + size] = at[k].refill.anchor;
        state.counters["ratio_" + size] = at[k].refill.operation / at[k].refill.anchor;
        state.counters["first_opening_s_" + size] = at[k].firstOpening;
        state.counters["stops_at_128_s_" + size] = at[k].stopsAt128;
        state.counters["popup_shown_" + size] = double(at[k].shown);
        met = met && at[k].shown && at[k].refill.operation <= 2 * at[k].refill.anchor;
    }
    const double growth = at[1].refill.operation / at[0].refill.operation;
    state.counters["growth"] = growth;
    state.counters["goals_met"] = met && growth <= 11 ? 1 : 0;
}
BENCHMARK(BM_EditorCompletionAgainstMatching)->Iterations(1)->Unit(benchmark::kMillisecond);

struct TipTimes {
    double paramTip = 0, paramNameTips = 0;
    std::int64_t tips = 0;
};

// A call of the method around the line, with its two arguments as parameter lines, made the method's
// first statement; the caret at the end of the second line.
TipTimes MeasureTips(std::int64_t lines) {
    CWString program;
    ConvertUtf8ToWide(GenerateProgramText(lines).c_str(), program);
    AssistEditor editor(program.GetText());
    TipTimes out;
    if (!editor.Ok()) return out;
    CNEPrgDocData& data = editor.Data();
    CNEPrgViewerWnd& view = editor.View();
    ElementRowPos pos;
    if (!data.FindRow(std::min<std::int64_t>(kCallLine, data.GetTotalRows() / 2), pos)) return out;
    CPrgElement* method = pos.element->GetKind() == kPrgKindMethod ? pos.element : pos.element->FindEnclosingMethod();
    if (!method) return out;
    CPrgElementGroup* body = method->GetChildGroup(1);
    CPrgElement* call = body->InsertNewElement(kPrgKindStatement, 0);
    if (call->SetStatementFromText((std::u16string(method->GetName()) + u" (1, \"说明\")").c_str()) != 0) return out;
    call->SetEditFlags(0);
    data.RenumberLines();
    view.RefreshView(0, false);
    view.MoveCaretTo(call->GetGroup0ElementAt(1)->GetDisplayRow(), 0, 4, false, false, 2, true, -1);
    AssistEditor::Pump();
    out.paramTip = MedianSeconds(kRuns, [&] { view.UpdateParamTip(false); });
    out.paramNameTips = MedianSeconds(kRuns, [&] { view.UpdateParamNameTips(); });
    out.tips = std::int64_t(view.GetParamTips().GetCount());
    return out;
}

void BM_EditorParamTipsAtScale(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    const std::int64_t sizes[2] = {10000, 100000};
    TipTimes at[2];
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) at[k] = MeasureTips(sizes[k]);
    for (int k = 0; k < 2; ++k) {
        const std::string size = std::to_string(sizes[k]);
        state.counters["param_tip_s_" + size] = at[k].paramTip;
        state.counters["param_name_tips_s_" + size] = at[k].paramNameTips;
        state.counters["name_tips_" + size] = double(at[k].tips);
    }
    const double tipGrowth = at[1].paramTip / at[0].paramTip;
    const double nameGrowth = at[1].paramNameTips / at[0].paramNameTips;
    state.counters["param_tip_growth"] = tipGrowth;
    state.counters["param_name_tips_growth"] = nameGrowth;
    state.counters["goals_met"] = tipGrowth <= 1.5 && nameGrowth <= 1.5 && at[0].tips > 0 && at[1].tips > 0 ? 1 : 0;
}
BENCHMARK(BM_EditorParamTipsAtScale)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
