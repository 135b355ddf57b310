// The window after an edit's partial repaint against a full repaint of the same state, under Xvfb: what
// the edit invalidated must leave no stale pixels anywhere.
#include <gtest/gtest.h>
#include <wx/window.h>
#include <wx/caret.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <functional>
#include <memory>
#include <vector>

#include "editor/tests/window/viewer_gui_fixture.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_look_owner.h"
#include "editor/view/char_advance_cache.h"
#include "editor/view/ne_column_width_cache.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_row_layout.h"
#include "editor/view/ne_shown_row_heights.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/prg_viewer_container_wnd.h"

namespace {

// The window's pixels as they are on the display, without asking for a repaint first.
wxImage ShownPixels(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxClientDC client(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    return bitmap.ConvertToImage();
}

// The first pixel where the two pictures differ outside the caret's rectangle; (-1, -1) when none.
wxPoint FirstDifference(const wxImage& a, const wxImage& b, const wxRect& caret) {
    if (a.GetSize() != b.GetSize()) return wxPoint(0, 0);
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            if (caret.Contains(x, y)) continue;
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                return wxPoint(x, y);
        }
    return wxPoint(-1, -1);
}

class EditorRepaint : public EditorViewerGuiFixture {
protected:
    void SetUp() override {
        statements = 12;
        EditorViewerGuiFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        viewer = static_cast<CComNEDocViewer*>(document->CreateViewer(frame, &owner));
        ASSERT_TRUE(viewer);
        viewer->GetWindowHandle()->SetSize(0, 0, 600, 400);
        PumpEvents();
        window = viewer->GetContainer()->GetViewWindow();
        view = viewer->GetView();
        ASSERT_TRUE(window && view);
    }
    void TearDown() override {
        if (viewer) viewer->DetachFromDocument();
        EditorViewerGuiFixture::TearDown();
    }
    // The update boxes of the window's paints from now on, seen before the view paints them.
    std::shared_ptr<std::vector<wxRect>> WatchPaintBoxes() {
        auto boxes = std::make_shared<std::vector<wxRect>>();
        window->Bind(wxEVT_PAINT, [window = window, boxes](wxPaintEvent& event) {
            boxes->push_back(window->GetUpdateRegion().GetBox());
            event.Skip();
        });
        return boxes;
    }
    // Loads the small class program: a method with an assignment and an "如果" block below it.
    CPrgElement* OpenSmallClassMethod() {
        CNEPrgDocData& data = document->GetData();
        CWString report;
        data.Clear();
        if (!data.LoadFromSourceText(kSmallClassProgram, &report)) return nullptr;
        data.RenumberLines();
        view->RefreshView(0, true);
        CPrgElement* method = data.GetTopGroup().GetAt(0);
        while (method && method->GetKind() != kPrgKindMethod) method = method->NextInTreeOrder();
        return method;
    }
    // Runs the step and lets the window paint what it invalidated: the shown pixels must equal a full
    // repaint, and the step must have changed what is shown.
    void ExpectPaintedAsAFullRepaint(const std::function<void()>& step) {
        const wxImage before = ShownPixels(window);
        step();
        window->Update();
        PumpEvents();
        const wxImage full = ExpectShownAsAFullRepaint();
        EXPECT_NE(FirstDifference(before, full, CaretRect()), wxPoint(-1, -1)) << "the step showed nothing";
    }
    // The shown pixels must equal a full repaint, read after them (it replaces them); returns the full one.
    wxImage ExpectShownAsAFullRepaint() {
        const wxImage shown = ShownPixels(window);
        const wxImage full = CaptureClientArea(window);
        const wxPoint at = FirstDifference(shown, full, CaretRect());
        EXPECT_EQ(at, wxPoint(-1, -1)) << "first stale pixel at " << at.x << ", " << at.y;
        return full;
    }
    // The caret's rectangle, widened by a pixel: the blinking caret may be drawn in one picture only.
    wxRect CaretRect() const {
        const wxCaret* caret = window->GetCaret();
        return caret ? wxRect(caret->GetPosition(), caret->GetSize()).Inflate(1) : wxRect();
    }

    CComNEDocViewer* viewer = nullptr;
    CNEViewerWindow* window = nullptr;
    CNEPrgViewerWnd* view = nullptr;
};

}  // namespace

TEST_F(EditorRepaint, EachEditsPartialRepaintEqualsAFullRepaint) {
    const std::int64_t first = document->GetData().GetTotalRows() - statements;
    view->MoveCaretTo(first + 2, 0, 3, false, false, 0, true, -1);
    PumpEvents();
    const struct {
        const char* what;
        std::function<void()> edit;
    } steps[] = {
        {"typed characters", [&] { view->OnChar(u'a'), view->OnChar(u'字'); }},
        {"Enter splits the line", [&] { view->OnChar(u'\r'); }},
        {"typing on the new line", [&] { view->OnChar(u'b'); }},
        {"Backspace joins the lines", [&] { view->OnChar(u'\b'), view->OnChar(u'\b'); }},
        {"undo", [&] { view->RunStandardCommand(2, nullptr); }},
        {"redo", [&] { view->RunStandardCommand(3, nullptr); }},
        {"a selection over three rows", [&] { view->MoveCaretTo(first + 5, 0, 2, true, false, 0, true, -1); }},
        {"the selection deleted", [&] { view->OnChar(u'\b'); }},
        {"undo of the deletion", [&] { view->RunStandardCommand(2, nullptr); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        ExpectPaintedAsAFullRepaint(step.edit);
    }
}

// Typing into a table cell widens its column in the same repaint: the widths kept across paints follow
// the document's content revision, and a repaint with nothing changed measures no table again.
TEST_F(EditorRepaint, TypingIntoATableCellMeasuresItsTableAgain) {
    CNEPrgDocData& data = document->GetData();
    CPrgElement* method = data.GetTopGroup().GetAt(0);
    while (method && method->GetKind() != kPrgKindMethod) method = method->NextInTreeOrder();
    ASSERT_TRUE(method);
    ASSERT_TRUE(view->GetSetting().GetNormalFont());
    ElementRowPos pos;
    std::int64_t row = method->GetDisplayRow();
    while (data.FindRow(row, pos) && pos.element == method && pos.rowKind < kRowFirstData) ++row;
    ASSERT_EQ(pos.element, method);
    view->MoveCaretTo(row, 0, 1, false, false, 0, true, -1);
    const auto repaint = [&] {
        window->Refresh(false);
        window->Update();
        PumpEvents();
    };
    repaint();
    const CNEColumnWidthCache& cache = view->GetColumnWidthCache();
    ASSERT_TRUE(cache.Find(*method));
    const std::int64_t measured = cache.GetMeasuredCount();
    repaint();
    EXPECT_EQ(cache.GetMeasuredCount(), measured) << "an unchanged repaint measures nothing again";

    const NEColumnWidths before = *cache.Find(*method);
    for (int i = 0; i < 16; ++i) view->OnChar(u'字');
    window->Update();
    PumpEvents();
    ASSERT_EQ(std::u16string(method->GetName()).size(), 17u);
    EXPECT_GT(cache.GetMeasuredCount(), measured);
    const NEColumnWidths* kept = cache.Find(*method);
    ASSERT_TRUE(kept);
    EXPECT_GT(kept->widths[kColumnName], before.widths[kColumnName]) << "the name column widened";

    // The kept widths are what a measurement from nothing gives now.
    const CNEDocSetting& setting = view->GetSetting();
    CCharAdvanceCache measure(window->GetMeasuringDevice());
    measure.SelectFont(*setting.GetNormalFont());
    INELookOwner* look = GetNELookOwner();
    const NELayout layout{setting, setting.GetTextMetrics(), look ? look->GetDpiScale() : 1.0, measure};
    ASSERT_TRUE(data.FindRow(row, pos));
    NEColumnWidths fresh;
    ComputeColumnWidths(layout, pos, fresh);
    EXPECT_TRUE(std::equal(std::begin(fresh.widths), std::end(fresh.widths), std::begin(kept->widths)));
    ExpectShownAsAFullRepaint();
}

// Typing into a line measures that line again and nothing else: the other rows' heights and every
// table's widths are kept across the edit, and every kept height is what measuring from nothing gives,
// also once the line wraps and moves the rows below it.
TEST_F(EditorRepaint, TypingIntoALineMeasuresOnlyItsRowAgain) {
    CNEPrgDocData& data = document->GetData();
    const std::int64_t row = data.GetTotalRows() - statements + 2;
    view->MoveCaretTo(row, 0, 3, false, false, 0, true, -1);
    view->OnChar(u'字');  // counted from the second character: the first one's edit may drop what is kept
    window->Update();
    PumpEvents();
    const CNEDocSetting& setting = view->GetSetting();
    ASSERT_TRUE(setting.GetNormalFont());
    CCharAdvanceCache measure(window->GetMeasuringDevice());
    measure.SelectFont(*setting.GetNormalFont());
    INELookOwner* look = GetNELookOwner();
    const NELayout layout{setting, setting.GetTextMetrics(), look ? look->GetDpiScale() : 1.0, measure};
    const std::int32_t width = window->GetClientSize().x;
    ElementRowPos pos;
    ASSERT_TRUE(data.FindRow(row, pos));
    const std::int32_t heightBefore = GetRowHeight(layout, width, pos);

    const CNEShownRowHeights& heights = view->GetShownRowHeights();
    const CNEColumnWidthCache& widths = view->GetColumnWidthCache();
    const std::int64_t heightsMeasured = heights.GetMeasuredCount(), widthsMeasured = widths.GetMeasuredCount();
    constexpr int kTyped = 48;
    for (int i = 0; i < kTyped; ++i) view->OnChar(u'字');
    window->Update();
    PumpEvents();
    ASSERT_TRUE(data.FindRow(row, pos));
    ASSERT_GT(GetRowHeight(layout, width, pos), heightBefore) << "the typed line wraps";
    EXPECT_EQ(widths.GetMeasuredCount(), widthsMeasured) << "no table measured again";
    EXPECT_GT(heights.GetMeasuredCount(), heightsMeasured);
    // Each character measures its line again, and a paint the few rows the wrapped line brought into view.
    EXPECT_LE(heights.GetMeasuredCount() - heightsMeasured, 2 * kTyped) << "only the typed line measured again";

    const std::int64_t top = owner.GetScrollPos(kViewerBarVertical);
    ASSERT_TRUE(data.FindRow(top, pos));
    std::int64_t kept = 0;
    for (std::int64_t r = top;; ++r) {
        if (heights.Find(r) >= 0) {
            EXPECT_EQ(heights.Find(r), GetRowHeight(layout, width, pos)) << "row " << r;
            ++kept;
        }
        if (!FindNextRow(pos)) break;
    }
    EXPECT_GT(kept, row - top) << "the rows down to the typed line are kept";
    ExpectShownAsAFullRepaint();
}

// Typing and caret moves inside a block and across into another: each partial repaint equals a full
// one, and a keystroke (after a place's first) or a move inside one statement repaints nothing as tall
// as the window (the column of the caret's fold button is repainted only on the rows of the statements
// left and entered).
TEST_F(EditorRepaint, CaretMovesAcrossBlocksRepaintOnlyTheirRows) {
    CPrgElement* method = OpenSmallClassMethod();
    ASSERT_TRUE(method);
    CPrgElement* condition = method->GetChildGroup(1)->GetAt(1);  // 如果 (n > 0), its block below
    ASSERT_TRUE(condition->HasChildrenInGroup(1));
    const std::int64_t assignment = GetFirstDataRow(*method->GetChildGroup(1)->GetAt(0));
    const std::int64_t test = GetFirstDataRow(*condition);
    const std::int64_t inner = GetFirstDataRow(*condition->GetChildGroup(1)->GetAt(0));
    view->MoveCaretTo(assignment, 0, 3, false, false, 0, true, -1);
    view->OnChar(u'1');  // the first character typed in a place may repaint all; the next ones not
    window->Refresh(false);
    window->Update();
    PumpEvents();

    const auto boxes = WatchPaintBoxes();
    const int clientHeight = window->GetClientSize().y;
    const struct {
        const char* what;
        std::function<void()> step;
        bool typed, insideOneStatement;
    } steps[] = {
        {"typed into a statement", [&] { view->OnChar(u'2'); }, true, true},
        {"moved along the statement", [&] { view->MoveCaretTo(assignment, 0, 1, false, false, 0, true, -1); }, false, true},
        {"moved to the next statement of the block", [&] { view->MoveCaretTo(test, 0, 2, false, false, 0, true, -1); },
         false, false},
        {"moved into the inner block", [&] { view->MoveCaretTo(inner, 0, 2, false, false, 0, true, -1); }, false, false},
        {"the first character typed inside the inner block", [&] { view->OnChar(u'3'); }, true, false},
        {"the next one", [&] { view->OnChar(u'字'); }, true, true},
        {"moved to the inner block's owner at its start", [&] { view->MoveCaretTo(test, 0, 0, false, false, 0, true, -1); },
         false, false},
        {"moved back out of the inner block", [&] { view->MoveCaretTo(assignment, 0, 2, false, false, 0, true, -1); },
         false, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        PumpEvents();  // the last step's full repaint painted before this step's own
        boxes->clear();
        s.step();
        window->Update();
        PumpEvents();
        const std::vector<wxRect> painted = *boxes;
        ExpectShownAsAFullRepaint();
        if (s.typed) EXPECT_FALSE(painted.empty()) << "the typing was shown";
        if (!s.insideOneStatement) continue;
        for (const wxRect& box : painted) EXPECT_LT(box.height, clientHeight) << "at x " << box.x << " y " << box.y << " w " << box.width;
    }
}

// The caret's moves onto and off the start of a statement with a block and the first character typed in
// a place repaint only their rows: the rows the block's line crosses (it takes the current block's colour
// while the caret is at the statement's start) and the typed statement's (its operands, folded away,
// held no row). Each step's shown pixels equal a full repaint.
TEST_F(EditorRepaint, FirstCharactersAndBlockStartsRepaintOnlyTheirRows) {
    CPrgElement* method = OpenSmallClassMethod();
    ASSERT_TRUE(method);
    CPrgElement* assignment = method->GetChildGroup(1)->GetAt(0);  // 和 = 1
    CPrgElement* condition = method->GetChildGroup(1)->GetAt(1);   // 如果 (n > 0), its block below
    ASSERT_TRUE(assignment->HasChildrenInGroup(0) && condition->HasChildrenInGroup(0)) << "statements with operands";
    ASSERT_TRUE(condition->HasChildrenInGroup(1));
    const std::int64_t assignmentRow = GetFirstDataRow(*assignment), test = GetFirstDataRow(*condition);
    view->Scroll(kVerticalScroll + kScrollThumbPosition, std::int32_t(assignmentRow - 1), true, -1);  // all in view
    view->MoveCaretTo(assignmentRow, 0, 3, false, false, 0, true, -1);
    window->Refresh(false);
    window->Update();
    PumpEvents();

    const auto boxes = WatchPaintBoxes();
    const int clientHeight = window->GetClientSize().y;
    constexpr std::uint32_t kDown = 0x28;
    const struct {
        const char* what;
        std::function<void()> step;
        bool rowsOnly;
    } steps[] = {
        {"moved to the start of the block's statement", [&] { view->MoveCaretTo(test, 0, 0, false, false, 0, true, -1); }, true},
        {"Down into the block", [&] { view->DispatchKey(kDown); }, true},
        {"back to the block's start", [&] { view->MoveCaretTo(test, 0, 0, false, false, 0, true, -1); }, true},
        {"the first character typed at the block's start", [&] { view->OnChar(u'字'); }, true},
        // Leaving the typed statement compiles it again, which may repaint all.
        {"moved to the statement above", [&] { view->MoveCaretTo(assignmentRow, 0, 3, false, false, 0, true, -1); }, false},
        {"the first character typed into it", [&] { view->OnChar(u'1'); }, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        PumpEvents();
        boxes->clear();
        const wxImage before = ShownPixels(window);
        s.step();
        window->Update();
        PumpEvents();
        const std::vector<wxRect> painted = *boxes;
        const wxImage shown = ShownPixels(window);  // before the full repaint below replaces it
        const wxImage full = CaptureClientArea(window);
        const wxPoint at = FirstDifference(shown, full, CaretRect());
        EXPECT_EQ(at, wxPoint(-1, -1)) << "first stale pixel at " << at.x << ", " << at.y;
        EXPECT_NE(FirstDifference(before, full, CaretRect()), wxPoint(-1, -1)) << "the step showed nothing";
        if (!s.rowsOnly) continue;
        EXPECT_FALSE(painted.empty());
        for (const wxRect& box : painted)
            EXPECT_LT(box.height, clientHeight) << "at x " << box.x << " y " << box.y << " w " << box.width;
    }
}

// A caret move onto or off the start of a statement with a long block repaints the caret's rows and only
// the column of the block's line below them; the kept contents, drawn part by part, equal a full repaint.
TEST_F(EditorRepaint, BlockLineColumnsRepaintAsAFullRepaint) {
    CPrgElement* method = OpenSmallClassMethod();
    ASSERT_TRUE(method);
    CPrgElement* assignment = method->GetChildGroup(1)->GetAt(0);
    CPrgElement* condition = method->GetChildGroup(1)->GetAt(1);
    for (int i = 0; i < 4; ++i) condition->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 1)->SetName(u"和");
    document->GetData().RenumberLines();
    view->RefreshView(0, true);
    const std::int64_t assignmentRow = GetFirstDataRow(*assignment), test = GetFirstDataRow(*condition);
    view->Scroll(kVerticalScroll + kScrollThumbPosition, std::int32_t(assignmentRow - 1), true, -1);
    view->MoveCaretTo(assignmentRow, 0, 3, false, false, 0, true, -1);
    CNEDocSetting& setting = GetNEDocSetting();
    const std::int32_t userMode = setting.body_block_line_draw_mode;
    ASSERT_EQ(&setting, &view->GetSetting());
    for (const int mode : {CNEDocSetting::kBlockLineNormal, CNEDocSetting::kBlockLineBar}) {
        setting.body_block_line_draw_mode = mode;
        window->Refresh(false);
        window->Update();
        PumpEvents();
        const struct {
            const char* what;
            std::function<void()> step;
        } steps[] = {
            {"onto the block's start", [&] { view->MoveCaretTo(test, 0, 0, false, false, 0, true, -1); }},
            {"Down into the block", [&] { view->DispatchKey(0x28); }},
            {"Up onto the block's start", [&] { view->DispatchKey(0x26); }},
            {"off to the statement above", [&] { view->MoveCaretTo(assignmentRow, 0, 3, false, false, 0, true, -1); }},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ": " << s.what);
            PumpEvents();
            ExpectPaintedAsAFullRepaint(s.step);
        }
    }
    setting.body_block_line_draw_mode = userMode;
}

// Scrolling table rows across the window's edges: a row's lines reach a pixel into the row beside it,
// and the row left at an edge must look as a full repaint draws it there, with nothing beside it.
TEST_F(EditorRepaint, TablesScrolledAcrossTheEdgesEqualAFullRepaint) {
    ASSERT_TRUE(OpenSmallClassMethod());
    window->Refresh(false);
    window->Update();
    PumpEvents();
    const auto scroll = [&](int code) { view->Scroll(kVerticalScroll + code, 0, true, -1); };
    const struct {
        const char* what;
        int code;
    } steps[] = {
        {"a line down", kScrollLineDown}, {"another line down", kScrollLineDown}, {"a third line down", kScrollLineDown},
        {"a line up", kScrollLineUp},     {"another line up", kScrollLineUp},     {"a third line up", kScrollLineUp},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        PumpEvents();
        ExpectPaintedAsAFullRepaint([&] { scroll(s.code); });
    }
}

// Scrolls move the kept contents and draw only what they uncover: after each, with the drawing cache on
// and off, the window equals a full repaint, also when rows marked for repainting move before the paint.
TEST_F(EditorRepaint, ScrolledContentsEqualAFullRepaint) {
    CNEPrgDocData& data = document->GetData();
    CWString report;
    data.Clear();
    ASSERT_TRUE(data.LoadFromSourceText(ProgramWithStatements(120).c_str(), &report));
    data.RenumberLines();
    view->RefreshView(0, true);
    const auto scroll = [&](int code, std::int32_t position = 0) {
        view->Scroll(kVerticalScroll + code, position, true, -1);
    };
    const auto top = [&] { return owner.pos[kViewerBarVertical]; };
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"a line down", [&] { scroll(kScrollLineDown); }},
        {"three lines down before a paint", [&] { scroll(kScrollLineDown), scroll(kScrollLineDown), scroll(kScrollLineDown); }},
        {"a page down", [&] { scroll(kScrollPageDown); }},
        {"a line up", [&] { scroll(kScrollLineUp); }},
        {"a short thumb move up", [&] { scroll(kScrollThumbPosition, top() - 4); }},
        {"the caret moved, then a line down before the paint",
         [&] {
             view->MoveCaretTo(top() + 5, 0, 0, false, false, 0, true, -1);
             scroll(kScrollLineDown);
         }},
        {"the caret moved, then a line up before the paint",
         [&] {
             view->MoveCaretTo(top() + 8, 0, 0, false, false, 0, true, -1);
             scroll(kScrollLineUp);
         }},
    };
    for (int cache : {1, 0}) {
        GetNEDocSetting().use_drawing_cache = cache;
        scroll(kScrollThumbPosition, 20);
        view->MoveCaretTo(top() + 2, 0, 0, false, false, 0, true, -1);
        window->Refresh(false);
        window->Update();
        PumpEvents();
        for (const auto& s : steps) {
            SCOPED_TRACE(std::string(s.what) + (cache ? ", cache on" : ", cache off"));
            const wxImage before = ShownPixels(window);
            s.step();
            window->Update();
            PumpEvents();
            const wxImage shown = ShownPixels(window);
            const wxImage full = CaptureClientArea(window);
            const wxPoint at = FirstDifference(shown, full, CaretRect());
            EXPECT_EQ(at, wxPoint(-1, -1)) << "first stale pixel at " << at.x << ", " << at.y;
            EXPECT_NE(FirstDifference(before, full, CaretRect()), wxPoint(-1, -1)) << "the step showed nothing";
        }
    }
    GetNEDocSetting().use_drawing_cache = 1;
}
