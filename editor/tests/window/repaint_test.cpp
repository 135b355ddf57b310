// The window after an edit's partial repaint against a full repaint of the same state, under Xvfb: what
// the edit invalidated must leave no stale pixels anywhere.
#include <gtest/gtest.h>
#include <wx/window.h>
#include <wx/caret.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <functional>

#include "editor/tests/window/viewer_gui_fixture.h"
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
        const wxImage before = ShownPixels(window);
        step.edit();
        window->Update();
        PumpEvents();
        const wxImage partial = ShownPixels(window);
        const wxImage full = CaptureClientArea(window);
        const wxPoint at = FirstDifference(partial, full, CaretRect());
        EXPECT_EQ(at, wxPoint(-1, -1)) << "first stale pixel at " << at.x << ", " << at.y;
        EXPECT_NE(FirstDifference(before, full, CaretRect()), wxPoint(-1, -1)) << "the edit showed nothing";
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
    const wxPoint at = FirstDifference(ShownPixels(window), CaptureClientArea(window), CaretRect());
    EXPECT_EQ(at, wxPoint(-1, -1)) << "first stale pixel at " << at.x << ", " << at.y;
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
    const wxPoint at = FirstDifference(ShownPixels(window), CaptureClientArea(window), CaretRect());
    EXPECT_EQ(at, wxPoint(-1, -1)) << "first stale pixel at " << at.x << ", " << at.y;
}
