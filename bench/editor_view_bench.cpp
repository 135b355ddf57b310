// The editor's view of a generated program at 10,000 and 100,000 lines, side by side with wxStyledTextCtrl
// holding the same program as text, both in Noto Sans Mono CJK SC 11 pt in a 1200 x 800 frame (needs a
// display; skipped without one). Each step is the call plus Update() and, since GTK paints on its frame
// clock, the toolkit's loop until that side's paint has run; it is timed once the toolkit has settled
// from the steps before (pending events, idle work, paints and the display server's drawing), so that no
// side pays for what the other left. Repetitions interleave the two and the medians are reported, with
// the paints each side handled. Counters per size:
// - open: the viewer's creation to its first paint, against SetText plus the control's first paint; both
//   sides have opened a 1,000-line program once before (the first open, printed for information), so that
//   neither pays at 10k for being the first in the process (fonts, glyphs, the toolkit's classes), which a
//   running IDE has behind it;
// - paint: a full repaint, against the control's;
// - thumb: the jump to line 50,000 (the middle line of a shorter program), against ScrollToLine;
// - pages and lines: 40 page downs and 40 line downs there, with the drawing cache on and off, against
//   ScrollPages and ScrollLines;
// - memory: the resident growth of the document load (M), of the viewer (V) and of the control's text;
// - load: the document manager's load of the file, for information;
// - down, page_down, ctrl_end and goto_line: one caret move from the middle line (goto_line from the
//   top), against LineDown, PageDown, DocumentEnd and GotoLine; these and the keystrokes with the
//   drawing cache as the user has it (on by default), the control double-buffered as by default;
// - hit_test: 1,000 hit-tests at the last visible row, against PositionFromPoint;
// - keys: 200 typed "字" at the middle line (InsertTextAtCaret against AddText, each with its paint),
//   with median, p90, max and the paints of both sides.
// Goals: every view step no slower than the control's; V <= M; the keystroke median no slower than the
// control's and its p90 at most 1.5 times the control's; from 10k to 100k lines the view steps grow at
// most 1.5 times and the memory at most 11 times. goals_met is 1 when all hold; "goal met" or "goal not
// met" is printed, with one line per goal missed.
//
// BM_EditorFoldingAndPrinting, at the same two sizes: collapse all, expand all and the unfold of one
// statement's parameter table (which folds every other one), each against one RenumberLines of the same
// document; and printing every row to a PDF file at 300 dpi on A4, against the control printing the same
// text with FormatRange onto the same kind of page target; all in the thread's CPU time, medians of the
// folds' repetitions. Goals: each fold within 2 times the renumber, printing within 2 times the control,
// and from 10k to 100k lines every step growing at most 11 times. goals_met is 1 when all hold.
#include <benchmark/benchmark.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/prop_value.h"
#include "bench/anchor_report.h"
#include "bench/bench_folder.h"
#include "bench/bench_toolkit.h"
#include "bench/program_generator.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/tests/window/recording_viewer_owner.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_hit_test.h"
#include "editor/view/ne_print_job.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/q_document_file.h"
#include "port/process_memory.h"
#include "ui/page_target.h"
#include "ui/wx_draw_surface.h"

namespace {

constexpr int kRepetitions = 5;
constexpr int kScrollSteps = 40;
constexpr std::int64_t kJumpLine = 50000;
constexpr int kHitTests = 1000;
constexpr int kKeystrokes = 200;
constexpr std::int64_t kFirstOpenLines = 1000;
// Key codes of the viewer's keyboard: virtual keys with 0x2000 for Ctrl.
constexpr std::uint32_t kKeyDown = 0x28, kKeyPageDown = 0x22, kKeyCtrlEnd = 0x2000 | 0x23;

// The value below which the given fraction of the values lie (0.5 the median).
double Quantile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, std::size_t(double(values.size()) * fraction))];
}
double Median(std::vector<double> values) { return Quantile(std::move(values), 0.5); }

// Typed keystrokes of one side: each keystroke's time and the paints they caused.
struct Keystrokes {
    std::vector<double> times;
    std::int64_t paints = 0;
    double Median() const { return Quantile(times, 0.5); }
    double P90() const { return Quantile(times, 0.9); }
    double Max() const { return times.empty() ? 0 : *std::max_element(times.begin(), times.end()); }
};

// The medians of one size: each view step with its control anchor, and the memory.
struct SizeResult {
    std::map<std::string, std::pair<double, double>> steps;  // view, control
    double load = 0;
    std::int64_t documentBytes = 0, viewerBytes = 0, controlBytes = 0;
    std::int64_t viewPaints = 0, controlPaints = 0;
    Keystrokes viewKeys, controlKeys;
    bool keysTyped = false;
};

// The two sides in one frame: the editor's viewer on the left, the control on the right.
class SideBySide {
public:
    explicit SideBySide(std::int64_t lines) : m_text(GenerateProgramText(lines)) {
        std::ofstream(m_folder.Path() / "program.tsq", std::ios::binary).write(m_text.data(), m_text.size());
        m_frame = ShowBenchFrame("editor view");
        m_control = new wxStyledTextCtrl(m_frame, wxID_ANY, wxPoint(600, 0), wxSize(600, 800));
        wxFont font(wxFontInfo(11).FaceName("Noto Sans Mono CJK SC"));
        m_control->StyleSetFont(wxSTC_STYLE_DEFAULT, font);
        m_control->StyleClearAll();
        m_control->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) { ++m_controlPaints, e.Skip(); });
        // The frame shown and the empty control painted before anything is timed: neither side's first
        // step pays for the frame's realization or the control's first paint.
        UpdateAndAwaitPaint(m_control, m_controlPaints);
    }
    ~SideBySide() {
        if (m_viewer) m_viewer->DetachFromDocument();
        if (m_document) m_document->Release();
        m_frame->Destroy();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
    }

    // The open alone, as Measure times it: the viewer and the control's SetText, each to its first paint.
    std::pair<double, double> OpenOnly() {
        CWString error;
        m_document = OpenQDocumentFile(m_plugin.GetDocManager(), u"tsq", m_folder.Stored("program.tsq").GetText(), error);
        if (!m_document) return {0, 0};
        const double open = Settled([&] { OpenViewer(); });
        const wxString text = wxString::FromUTF8(m_text.data(), m_text.size());
        const double set = Settled([&] {
            m_control->SetText(text);
            UpdateAndAwaitPaint(m_control, m_controlPaints);
        });
        return {open, set};
    }

    void Measure(SizeResult& out) {
        ResetPeakResidentBytes();
        const std::int64_t before = GetResidentBytes();
        CWString error;
        const CWString path = m_folder.Stored("program.tsq");
        out.load = Seconds([&] { m_document = OpenQDocumentFile(m_plugin.GetDocManager(), u"tsq", path.GetText(), error); });
        if (!m_document) return;
        const std::int64_t loaded = GetResidentBytes();
        out.documentBytes = loaded - before;
        const double open = Settled([&] { OpenViewer(); });
        const std::int64_t viewed = GetResidentBytes();
        out.viewerBytes = viewed - loaded;
        const wxString text = wxString::FromUTF8(m_text.data(), m_text.size());
        const double set = Settled([&] {
            m_control->SetText(text);
            UpdateAndAwaitPaint(m_control, m_controlPaints);
        });
        out.controlBytes = GetResidentBytes() - viewed;
        out.steps["open"] = {open, set};
        std::map<std::string, std::vector<double>> view, control;
        for (int rep = 0; rep < kRepetitions; ++rep) {
            Repetition(view, control);
            CaretMoves(view, control);
            HitTests(view, control);
        }
        for (const auto& [name, times] : view) out.steps[name] = {Median(times), Median(control[name])};
        out.viewPaints = m_viewPaints;
        out.controlPaints = m_controlPaints;
        out.keysTyped = TypeKeystrokes(out.viewKeys, out.controlKeys);
    }

private:
    void OpenViewer() {
        m_viewer = static_cast<CComNEDocViewer*>(m_document->CreateViewer(m_frame, &m_owner));
        wxWindow* container = m_viewer->GetWindowHandle();
        m_window = static_cast<CPrgViewerContainerWnd*>(container)->GetViewWindow();
        m_window->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) { ++m_viewPaints, e.Skip(); });
        container->SetSize(0, 0, 600, 800);
        UpdateAndAwaitPaint(m_window, m_viewPaints);
    }
    CNEPrgViewerWnd& View() { return *m_viewer->GetView(); }
    // The seconds of a step on either side, timed once the toolkit has settled from the steps before.
    double Settled(const std::function<void()>& step) {
        SettleToolkit(m_frame);
        return Seconds(step);
    }
    void ViewScroll(int code, std::int32_t position = 0) {
        View().Scroll(kVerticalScroll + code, position, true, -1);
        UpdateAndAwaitPaint(m_window, m_viewPaints);
    }
    void ControlStep(const std::function<void()>& call) {
        call();
        UpdateAndAwaitPaint(m_control, m_controlPaints);
    }
    void Repetition(std::map<std::string, std::vector<double>>& view, std::map<std::string, std::vector<double>>& control) {
        const std::int32_t rowTarget =
            std::int32_t(std::min<std::int64_t>(kJumpLine, m_viewer->GetDocData()->GetTotalRows() / 2));
        const int lineTarget = int(std::min<std::int64_t>(kJumpLine, m_control->GetLineCount() / 2));
        view["paint"].push_back(Settled([&] {
            m_window->Refresh(false);
            UpdateAndAwaitPaint(m_window, m_viewPaints);
        }));
        control["paint"].push_back(Settled([&] { ControlStep([&] { m_control->Refresh(false); }); }));
        ViewScroll(kScrollThumbPosition, 0);
        ControlStep([&] { m_control->ScrollToLine(0); });
        view["thumb"].push_back(Settled([&] { ViewScroll(kScrollThumbPosition, rowTarget); }));
        control["thumb"].push_back(Settled([&] { ControlStep([&] { m_control->ScrollToLine(lineTarget); }); }));
        // The caret moves and keystrokes after this are measured at the user's setting again.
        const auto userCache = GetNEDocSetting().use_drawing_cache;
        for (bool cache : {true, false}) {
            GetNEDocSetting().use_drawing_cache = cache ? 1 : 0;
            const std::string suffix = cache ? "_cache" : "_direct";
            ViewScroll(kScrollThumbPosition, rowTarget);
            view["pages" + suffix].push_back(Settled([&] {
                for (int i = 0; i < kScrollSteps; ++i) ViewScroll(kScrollPageDown);
            }));
            ViewScroll(kScrollThumbPosition, rowTarget);
            view["lines" + suffix].push_back(Settled([&] {
                for (int i = 0; i < kScrollSteps; ++i) ViewScroll(kScrollLineDown);
            }));
            ControlStep([&] { m_control->ScrollToLine(lineTarget); });
            control["pages" + suffix].push_back(Settled([&] {
                for (int i = 0; i < kScrollSteps; ++i) ControlStep([&] { m_control->ScrollPages(1); });
            }));
            ControlStep([&] { m_control->ScrollToLine(lineTarget); });
            control["lines" + suffix].push_back(Settled([&] {
                for (int i = 0; i < kScrollSteps; ++i) ControlStep([&] { m_control->ScrollLines(1); });
            }));
        }
        GetNEDocSetting().use_drawing_cache = userCache;
    }

    // Both sides to their middle line (1-based), the control's caret at its line's start.
    std::int64_t MiddleLine() const { return std::min<std::int64_t>(kJumpLine, m_control->GetLineCount() / 2); }
    void PlaceAt(std::int64_t line) {
        View().GotoLine(line);
        UpdateAndAwaitPaint(m_window, m_viewPaints);
        ControlStep([&] { m_control->GotoLine(int(line - 1)); });
    }
    void CaretMoves(std::map<std::string, std::vector<double>>& view, std::map<std::string, std::vector<double>>& control) {
        const std::int64_t middle = MiddleLine();
        struct Move {
            const char* name;
            std::int64_t from;
            std::function<void()> viewCall, controlCall;
        };
        const Move moves[] = {
            {"down", middle, [&] { View().DispatchKey(kKeyDown); }, [&] { m_control->LineDown(); }},
            {"page_down", middle, [&] { View().DispatchKey(kKeyPageDown); }, [&] { m_control->PageDown(); }},
            {"ctrl_end", middle, [&] { View().DispatchKey(kKeyCtrlEnd); }, [&] { m_control->DocumentEnd(); }},
            {"goto_line", 1, [&] { View().GotoLine(middle); }, [&] { m_control->GotoLine(int(middle - 1)); }},
        };
        for (const Move& move : moves) {
            PlaceAt(move.from);
            view[move.name].push_back(Settled([&] {
                move.viewCall();
                UpdateAndAwaitPaint(m_window, m_viewPaints);
            }));
            control[move.name].push_back(Settled([&] { ControlStep(move.controlCall); }));
        }
    }
    void HitTests(std::map<std::string, std::vector<double>>& view, std::map<std::string, std::vector<double>>& control) {
        const std::int32_t y = m_window->GetClientSize().y - 4, x = 100;
        NEHitResult hit;
        int sink = 0;
        view["hit_test"].push_back(Seconds([&] {
            for (int i = 0; i < kHitTests; ++i) sink += View().HitTest(0, x, y, hit);
        }));
        const std::int32_t controlY = m_control->GetClientSize().y - 4;
        control["hit_test"].push_back(Seconds([&] {
            for (int i = 0; i < kHitTests; ++i) sink += m_control->PositionFromPoint(wxPoint(x, controlY));
        }));
        benchmark::DoNotOptimize(sink);
    }
    // Interleaved keystrokes at the middle line; false when the viewer refused one.
    bool TypeKeystrokes(Keystrokes& view, Keystrokes& control) {
        PlaceAt(MiddleLine());
        const std::int64_t viewBefore = m_viewPaints, controlBefore = m_controlPaints;
        const wxString typed = wxString::FromUTF8("字");
        bool typedAll = true;
        for (int i = 0; i < kKeystrokes; ++i) {
            view.times.push_back(Settled([&] {
                typedAll = View().InsertTextAtCaret(u"字") && typedAll;
                UpdateAndAwaitPaint(m_window, m_viewPaints);
            }));
            control.times.push_back(Settled([&] { ControlStep([&] { m_control->AddText(typed); }); }));
        }
        view.paints = m_viewPaints - viewBefore;
        control.paints = m_controlPaints - controlBefore;
        return typedAll;
    }

    std::string m_text;
    CBenchFolder m_folder;
    CNEComLibPlugin m_plugin;
    CRecordingViewerOwner m_owner;
    wxFrame* m_frame = nullptr;
    wxStyledTextCtrl* m_control = nullptr;
    CComQDocument* m_document = nullptr;
    CComNEDocViewer* m_viewer = nullptr;
    CNEViewerWindow* m_window = nullptr;
    std::int64_t m_viewPaints = 0, m_controlPaints = 0;
};

// The editor's font for both sides: Noto Sans Mono CJK SC 11 pt.
void UseBenchFont() {
    CNEDocSetting& setting = GetNEDocSetting();
    CPropValue font;
    font.SetText(u"Noto Sans Mono CJK SC, 11");
    setting.SetFontValue(0, font);
    setting.ApplyLook();
}

void BM_EditorViewAgainstTextControl(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    UseBenchFont();
    const std::int64_t sizes[2] = {10000, 100000};
    SizeResult at[2];
    std::pair<double, double> firstOpen;
    for (auto _ : state) {
        firstOpen = SideBySide(kFirstOpenLines).OpenOnly();
        for (int k = 0; k < 2; ++k) SideBySide(sizes[k]).Measure(at[k]);
    }
    state.counters["first_open_s"] = firstOpen.first;
    state.counters["first_open_anchor_s"] = firstOpen.second;
    std::vector<std::string> missed;
    const auto goal = [&](bool holds, const std::string& what) {
        if (!holds) missed.push_back(what);
    };
    for (int k = 0; k < 2; ++k) {
        const std::string size = "_" + std::to_string(sizes[k]);
        for (const auto& [name, times] : at[k].steps) {
            state.counters[name + "_s" + size] = times.first;
            state.counters[name + "_anchor_s" + size] = times.second;
            goal(times.first <= times.second, name + size + " no slower than the control");
        }
        state.counters["load_s" + size] = at[k].load;
        state.counters["M_MB" + size] = double(at[k].documentBytes) / 1e6;
        state.counters["V_MB" + size] = double(at[k].viewerBytes) / 1e6;
        state.counters["control_MB" + size] = double(at[k].controlBytes) / 1e6;
        state.counters["paints" + size] = double(at[k].viewPaints);
        state.counters["anchor_paints" + size] = double(at[k].controlPaints);
        goal(at[k].viewerBytes <= at[k].documentBytes, "V <= M" + size);
        const Keystrokes& keys = at[k].viewKeys;
        const Keystrokes& anchor = at[k].controlKeys;
        state.counters["keys_median_s" + size] = keys.Median();
        state.counters["keys_p90_s" + size] = keys.P90();
        state.counters["keys_max_s" + size] = keys.Max();
        state.counters["keys_paints" + size] = double(keys.paints);
        state.counters["keys_anchor_median_s" + size] = anchor.Median();
        state.counters["keys_anchor_p90_s" + size] = anchor.P90();
        state.counters["keys_anchor_max_s" + size] = anchor.Max();
        state.counters["keys_anchor_paints" + size] = double(anchor.paints);
        state.counters["keys_typed" + size] = at[k].keysTyped ? 1 : 0;
        goal(at[k].keysTyped, "every keystroke taken" + size);
        goal(keys.Median() <= anchor.Median(), "keystroke median no slower than the control" + size);
        goal(keys.P90() <= 1.5 * anchor.P90(), "keystroke p90 within 1.5 x the control's" + size);
    }
    for (const auto& [name, times] : at[1].steps) {
        const double growth = times.first / std::max(at[0].steps[name].first, 1e-9);
        state.counters[name + "_growth"] = growth;
        goal(growth <= 1.5, name + " growth <= 1.5");
    }
    const double memoryGrowth = double(at[1].documentBytes + at[1].viewerBytes) /
                                double(std::max<std::int64_t>(at[0].documentBytes + at[0].viewerBytes, 1));
    state.counters["memory_growth"] = memoryGrowth;
    goal(memoryGrowth <= 11, "memory growth <= 11");
    state.counters["goals_met"] = missed.empty() ? 1 : 0;
    std::printf("EditorViewAgainstTextControl: %s\n", missed.empty() ? "goal met" : "goal not met");
    for (const std::string& what : missed) std::printf("EditorViewAgainstTextControl: goal not met: %s\n", what.c_str());
}
BENCHMARK(BM_EditorViewAgainstTextControl)->Iterations(1)->Unit(benchmark::kMillisecond);

// Folding and printing at one size: the document in a viewer, the control with the same text.
class FoldAndPrint {
public:
    static constexpr int kFoldRepetitions = 9;
    static constexpr std::int32_t kPrintDpi = 300;
    static constexpr std::int32_t kPageMargin = 12;

    explicit FoldAndPrint(std::int64_t lines) : m_text(GenerateProgramText(lines)) {
        std::ofstream(m_folder.Path() / "program.tsq", std::ios::binary).write(m_text.data(), m_text.size());
        m_frame = ShowBenchFrame("folding and printing");
        m_control = new wxStyledTextCtrl(m_frame, wxID_ANY, wxPoint(600, 0), wxSize(600, 800));
        m_control->StyleSetFont(wxSTC_STYLE_DEFAULT,
                                wxFont(wxFontInfo(11).FaceName("Noto Sans Mono CJK SC")));
        m_control->StyleClearAll();
        m_control->SetText(wxString::FromUTF8(m_text.data(), m_text.size()));
    }
    ~FoldAndPrint() {
        if (m_viewer) m_viewer->DetachFromDocument();
        if (m_document) m_document->Release();
        m_frame->Destroy();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
    }

    // Medians in seconds of the thread's CPU time (the machine may be loaded): renumber, collapse, expand,
    // unfold, print and the control's print; false when the document did not open or a print failed.
    bool Measure(std::map<std::string, double>& out) {
        CWString error;
        const CWString path = m_folder.Stored("program.tsq");
        m_document = OpenQDocumentFile(m_plugin.GetDocManager(), u"tsq", path.GetText(), error);
        if (!m_document) return false;
        m_viewer = static_cast<CComNEDocViewer*>(m_document->CreateViewer(m_frame, &m_owner));
        m_viewer->GetWindowHandle()->SetSize(0, 0, 600, 800);
        CNEPrgDocData& data = *m_viewer->GetDocData();
        CPrgElement* statement = AddParameterTable(data);
        if (!statement) return false;
        std::map<std::string, std::vector<double>> times;
        for (int rep = 0; rep < kFoldRepetitions; ++rep) {
            times["renumber"].push_back(CpuSeconds([&] { data.RenumberLines(); }));
            times["collapse_all"].push_back(CpuSeconds([&] { View().ExpandOrCollapseAll(false); }));
            times["expand_all"].push_back(CpuSeconds([&] { View().ExpandOrCollapseAll(true); }));
            times["unfold_params"].push_back(
                CpuSeconds([&] { View().FoldStatementParams(statement, 2, false); }));
            View().FoldStatementParams(statement, 1, false);
        }
        for (const auto& [name, values] : times) out[name] = Median(values);
        bool printed = false;
        out["print"] = CpuSeconds([&] { printed = PrintView(); });
        bool controlPrinted = false;
        out["print_anchor"] = CpuSeconds([&] { controlPrinted = PrintControl(); });
        return printed && controlPrinted;
    }

private:
    // Always goes on.
    class GoOn : public INEPrintProgress {
    public:
        bool UpdateProgress(std::int32_t, std::int32_t) override { return true; }
    };

    CNEPrgViewerWnd& View() { return *m_viewer->GetView(); }
    std::unique_ptr<IPageTarget> Target() {
        return MakePdfPageTarget(FromOsPath((m_folder.Path() / "print.pdf").string()), kPrintDpi, 210, 297);
    }
    // The middle statement of the document gets a folded parameter table of three lines.
    static CPrgElement* AddParameterTable(CNEPrgDocData& data) {
        std::vector<CPrgElement*> statements;
        for (CPrgElement* e = data.GetTopGroup().GetCount() ? data.GetTopGroup().GetAt(0) : nullptr; e;
             e = e->NextInTreeOrder())
            if (e->GetKind() == kPrgKindStatement && !e->IsInParentGroup0()) statements.push_back(e);
        if (statements.empty()) return nullptr;
        CPrgElement* statement = statements[statements.size() / 2];
        for (int i = 0; i < 3; ++i)
            statement->GetChildGroup(0)->InsertNewElement(kPrgKindStatement, i)->SetName(u"参");
        statement->SetEditFlags(statement->GetEditFlags() | PRG_EDIT_FOLDED);
        data.RenumberLines();
        return statement;
    }
    bool PrintView() {
        std::unique_ptr<IPageTarget> target = Target();
        GoOn progress;
        NEPrintJob job;
        job.endRow = m_viewer->GetDocData()->GetTotalRows();
        return View().PrintJobPages(job, *target, progress);
    }
    // The control's text paged by FormatRange on the same page body the view prints on.
    bool PrintControl() {
        std::unique_ptr<IPageTarget> target = Target();
        const PageGeometry page = target->GetGeometry();
        const std::int32_t screenDpi = wxScreenDC().GetPPI().y;
        const double scale = double(page.dpiY) / screenDpi;
        const wxRect body(0, 0, std::int32_t(page.width / scale) - 2 * kPageMargin,
                          std::int32_t(page.height / scale) - 2 * kPageMargin);
        if (!target->StartDocument()) return false;
        const int end = m_control->GetLength();
        for (int at = 0; at < end;) {
            auto* surface = dynamic_cast<CWxDrawSurface*>(
                target->StartPage(scale, kPageMargin * scale, kPageMargin * scale));
            if (!surface) return false;
            const int next =
                m_control->FormatRange(true, at, end, &surface->GetDC(), &surface->GetDC(), body, body);
            if (!target->EndPage() || next <= at) return false;
            at = next;
        }
        return target->EndDocument();
    }

    std::string m_text;
    CBenchFolder m_folder;
    CNEComLibPlugin m_plugin;
    CRecordingViewerOwner m_owner;
    wxFrame* m_frame = nullptr;
    wxStyledTextCtrl* m_control = nullptr;
    CComQDocument* m_document = nullptr;
    CComNEDocViewer* m_viewer = nullptr;
};

void BM_EditorFoldingAndPrinting(benchmark::State& state) {
    if (!StartBenchToolkit()) return state.SkipWithError("no display");
    UseBenchFont();
    const std::int64_t sizes[2] = {10000, 100000};
    std::map<std::string, double> at[2];
    bool measured = true;
    for (auto _ : state)
        for (int k = 0; k < 2; ++k) measured = FoldAndPrint(sizes[k]).Measure(at[k]) && measured;
    bool met = measured;
    for (int k = 0; k < 2; ++k) {
        const std::string size = "_" + std::to_string(sizes[k]);
        for (const auto& [name, seconds] : at[k]) state.counters[name + "_s" + size] = seconds;
        for (const char* fold : {"collapse_all", "expand_all", "unfold_params"})
            met = met && at[k][fold] <= 2 * at[k]["renumber"];
        met = met && at[k]["print"] <= 2 * at[k]["print_anchor"];
    }
    for (const auto& [name, seconds] : at[1]) {
        const double growth = seconds / std::max(at[0][name], 1e-9);
        state.counters[name + "_growth"] = growth;
        met = met && growth <= 11;
    }
    state.counters["measured"] = measured ? 1 : 0;
    state.counters["goals_met"] = met ? 1 : 0;
}
BENCHMARK(BM_EditorFoldingAndPrinting)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
