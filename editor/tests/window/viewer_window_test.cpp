// The editor window: scrolling, row tops and scrolling rows into view on a recording window and owner
// (fixed metrics: 16-pixel font, statement rows 29 pixels high), and the viewer made through the plug-in's
// document on a real window under Xvfb.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_document.h"
#include "editor/ne_colour_table.h"
#include "editor/ne_doc_setting.h"
#include "editor/ne_look_device.h"
#include "editor/ne_qdoc_app.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/ne_viewer_window_host.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "editor/tests/window/recording_viewer_owner.h"
#include "editor/tests/window/view_fixture.h"
#include "editor/tests/window/viewer_gui_fixture.h"
#include "plugin_api/viewer_owner.h"
#include "port/os_path.h"
#include "ui/fixed_text_metrics.h"
#include "ui/tests/gui_test.h"
#include "ui/wx_convert.h"

namespace {

using EditorViewerWindowState = EditorViewFixture;

// The layout questions that need the window.
using EditorLayoutInWindow = EditorViewerWindowState;

}  // namespace

TEST_F(EditorViewerWindowState, CreateSetsTheScrollRangesAndTheCaret) {
    Open(20);
    EXPECT_EQ(owner.hi[kViewerBarHorizontal], 1000);
    EXPECT_EQ(owner.hi[kViewerBarVertical], data.GetTotalRows() - 1);
    EXPECT_EQ(view->GetSelection().caretRow, 1);  // the first row is a table header
    EXPECT_FALSE((CNEPrgViewerWnd(nullptr, data, &owner, setting).Create(nullptr)));
    // One row: the caret stays on row 0 and the vertical range is 0..0.
    CNEPrgDocData single{kPrgDocKindText, nullptr, nullptr, nullptr, 0};
    single.GetTopGroup().RemoveElements(0, single.GetTopGroup().GetCount());  // a new document's default program
    single.GetTopGroup().InsertNewElement(kPrgKindTextLine, 0)->SetLineText(u"一行");
    single.RenumberLines();
    ASSERT_EQ(single.GetTotalRows(), 1);
    CNEPrgViewerWnd one(nullptr, single, &owner, setting);
    ASSERT_TRUE(one.Create(&host));
    EXPECT_EQ(one.GetSelection().caretRow, 0);
    EXPECT_EQ(owner.hi[kViewerBarVertical], 0);
}

TEST_F(EditorViewerWindowState, ScrollTable) {
    Open(200);
    const std::int32_t last = owner.hi[kViewerBarVertical];
    const std::int32_t mid = std::int32_t(firstStatement) + 50;
    const struct {
        const char* what;
        std::int32_t top;
        int code;
        std::int32_t position;
        std::int32_t newTop;
        std::optional<std::int32_t> dy;  // none: everything repainted; 0: nothing happened
    } cases[] = {
        {"line up at the top", 0, kScrollLineUp, 0, 0, 0},
        {"line down at the last position", last, kScrollLineDown, 0, last, 0},
        {"line down", mid, kScrollLineDown, 0, mid + 1, -29},
        {"line up", mid, kScrollLineUp, 0, mid - 1, 29},
        // 290 pixels: rows are taken while the sum and the next row stay below it, so 9 of 29.
        {"page down", mid, kScrollPageDown, 0, mid + 9, -9 * 29},
        {"page up", mid, kScrollPageUp, 0, mid - 9, 9 * 29},
        {"page down at the limit repaints", last - 3, kScrollPageDown, 0, last, std::nullopt},
        {"a short thumb move scrolls", mid, kScrollThumbPosition, mid + 5, mid + 5, -5 * 29},
        {"a long thumb move repaints", mid, kScrollThumbTrack, mid + 100, mid + 100, std::nullopt},
        {"a negative position clamps", mid, kScrollThumbPosition, -5, 0, std::nullopt},
        {"past the end clamps", mid, kScrollThumbPosition, 1 << 30, last, std::nullopt},
        {"thumb to the same row", mid, kScrollThumbPosition, mid, mid, 0},
    };
    for (const auto& c : cases) {
        SetTop(c.top);
        host.Clear();
        view->Scroll(kVerticalScroll + c.code, c.position, true, -1);
        EXPECT_EQ(Top(), c.newTop) << c.what;
        if (!c.dy) {
            EXPECT_TRUE(host.RepaintedAll()) << c.what;
            EXPECT_TRUE(host.scrolled.empty()) << c.what;
        } else if (*c.dy == 0) {
            EXPECT_TRUE(host.invalidated.empty() && host.scrolled.empty()) << c.what;
        } else {
            ASSERT_EQ(host.scrolled.size(), 1u) << c.what;
            EXPECT_EQ(host.scrolled[0].y, *c.dy) << c.what;
            EXPECT_FALSE(host.RepaintedAll()) << c.what;
        }
    }
    // Unknown codes do nothing; a horizontal call that is not interactive only goes to the owner's bar.
    host.Clear();
    view->Scroll(kVerticalScroll + 7, 3, true, -1);
    view->Scroll(kScrollLineDown, 0, false, -1);
    EXPECT_TRUE(host.scrolled.empty());
    ASSERT_EQ(owner.forwarded.size(), 1u);
    EXPECT_EQ(owner.forwarded[0], (std::vector<std::int32_t>{kViewerBarHorizontal, kScrollLineDown, 0}));
    // Horizontally the text area moves by the scroll unit.
    view->Scroll(kScrollLineDown, 0, true, -1);
    ASSERT_EQ(host.scrolled.size(), 1u);
    EXPECT_EQ(host.scrolled[0].x, -view->GetHScrollUnit());
    EXPECT_EQ(owner.pos[kViewerBarHorizontal], 1);
}

TEST_F(EditorViewerWindowState, ThumbPositionsBeyondSixteenBits) {
    Open(200000);
    ASSERT_GT(data.GetTotalRows(), 200000);
    for (std::int32_t target : {65536, 150000, 70000}) {
        view->Scroll(kVerticalScroll + kScrollThumbTrack, target, true, -1);
        EXPECT_EQ(Top(), target);
    }
    // The wheel from there: three lines a notch.
    view->OnMouseWheel(-120, 3, false, false);
    EXPECT_EQ(Top(), 70003);
    EXPECT_FALSE(view->OnMouseWheel(-120, 3, true, false));  // Shift is left to the default handling
    EXPECT_EQ(Top(), 70003);
    view->OnMouseWheel(120, -1, false, false);  // page scrolling
    EXPECT_EQ(Top(), 70003 - 9);
}

TEST_F(EditorLayoutInWindow, RowTopsAndScrollingRowsIntoView) {
    Open(200);
    const std::int32_t e = std::int32_t(firstStatement) + 30;  // statement rows all around
    SetTop(e);
    const struct {
        std::int64_t row;
        std::int64_t top;
    } tops[] = {{e - 1, -1}, {e, 0}, {e + 2, 58}, {e + 9, 261}, {e + 10, -2}, {data.GetTotalRows(), -2}};
    for (const auto& t : tops) EXPECT_EQ(view->GetRowTop(t.row), t.top) << t.row - e;
    std::int64_t first = 0, lastShown = 0;
    view->GetVisibleRowRange(first, lastShown);
    EXPECT_EQ(first, e);
    EXPECT_EQ(lastShown, e + 9);

    const struct {
        std::int64_t row;
        int mode;
        std::int32_t top;
    } cases[] = {
        {e + 20, 0, e + 11},  // at the bottom: ten rows of 29 fill 290 pixels
        {e + 20, 2, e + 17},  // about the middle: rows while the sum stays below 145 (4 of 29)
        {e + 4, 0, e},        // already shown
        {e - 5, 1, e - 5},    // above, mode 1: at the top
        {e - 5, 0, e - 14},   // above, otherwise at the bottom
    };
    for (const auto& c : cases) {
        SetTop(e);
        view->EnsureRowVisible(c.row, c.mode);
        EXPECT_EQ(Top(), c.top) << c.row - e << " mode " << c.mode;
    }
}

TEST_F(EditorLayoutInWindow, ALongCellScrollsItsTextToTheCaret) {
    // An initial value of 100 characters (800 pixels) in a column capped at 768: 740 pixels are usable
    // beside the value button, so a caret at the end shows the last 92 characters.
    const std::u16string value = u"\"" + std::u16string(100, u'a') + u"\"";
    OpenText(u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.长值\n\n类 长 {\n    变量 v 为 文本 = " + value + u"\n}\n", 0);
    std::int64_t row = 0;
    ElementRowPos pos;
    for (; row < data.GetTotalRows(); ++row)
        if (data.FindRow(row, pos) && pos.rowKind == 13) break;
    ASSERT_LT(row, data.GetTotalRows());
    const std::int64_t cell = 5;  // the initial value of a member variable's row
    NECaretPlacement placement;
    ASSERT_TRUE(view->ComputeCaretPosition(row, cell, 102, 0, 0, placement));
    ASSERT_TRUE(placement.valid);
    EXPECT_EQ(placement.character, 102);
    EXPECT_EQ(placement.cellTextOffset, 10);
    NECaretPlacement start;
    ASSERT_TRUE(view->ComputeCaretPosition(row, cell, 0, 0, 0, start));
    EXPECT_EQ(start.cellTextOffset, 0);
    EXPECT_EQ(placement.x - start.x, 92 * 8);
    // A character past the text clamps to its end; a row past the document goes to the last row.
    ASSERT_TRUE(view->ComputeCaretPosition(row, cell, 500, 0, 0, placement));
    EXPECT_EQ(placement.character, 102);
    ASSERT_TRUE(view->ComputeCaretPosition(data.GetTotalRows() + 5, 3, 7, 0, 0, placement));
    EXPECT_EQ(placement.row, data.GetTotalRows() - 1);
    EXPECT_EQ(placement.cell, 0);
}

TEST_F(EditorViewerWindowState, RefreshKeepsAnInactiveViewsTopElement) {
    Open(100);
    const std::int32_t target = std::int32_t(firstStatement) + 40;
    view->Scroll(kVerticalScroll + kScrollThumbPosition, target, true, -1);
    ASSERT_EQ(Top(), target);
    // Two statements before the top one move it two rows down.
    CPrgElement* method = nullptr;
    for (CPrgElement* e = data.GetTopGroup().GetAt(0); e && !method; e = e->NextInTreeOrder())
        if (e->GetKind() == kPrgKindMethod) method = e;
    ASSERT_TRUE(method);
    for (int i = 0; i < 2; ++i) method->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0)->SetName(u"新");
    data.RenumberLines();
    owner.active = true;
    view->RefreshView(0, false);
    EXPECT_EQ(Top(), target);  // the active view keeps its row
    EXPECT_TRUE(host.RepaintedAll());
    owner.active = false;
    view->RefreshView(0, false);
    EXPECT_EQ(Top(), target + 2);  // an inactive one its element
    EXPECT_EQ(owner.hi[kViewerBarVertical], data.GetTotalRows() - 1);
}

// --- the viewer on a real window -----------------------------------------------------------------------

namespace {

using EditorViewerWindow = EditorViewerGuiFixture;

}  // namespace

TEST_F(EditorViewerWindow, ViewerListOnCreateAndDetach) {
    CNEPrgDocData& data = document->GetData();
    EXPECT_EQ(document->CreateViewer(nullptr, &owner), nullptr);  // no window: no viewer
    EXPECT_TRUE(data.GetViewers().empty());
    CComQDocViewer* viewer = document->CreateViewer(frame, &owner);
    ASSERT_TRUE(viewer);
    ASSERT_EQ(data.GetViewers().size(), 1u);
    EXPECT_EQ(viewer->GetObjectKind(), 2);
    EXPECT_TRUE(viewer->IsKindOf(&CComNEDocViewer::ClassIdentity()));
    EXPECT_TRUE(viewer->IsKindOf(&CComQDocViewer::ClassIdentity()));
    EXPECT_EQ(viewer->GetDocument(), document);
    wxWindow* container = viewer->GetWindowHandle();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->GetParent(), frame);
    EXPECT_EQ(owner.hi[kViewerBarVertical], data.GetTotalRows() - 1);
    EXPECT_FALSE(viewer->HasSelection());
    EXPECT_EQ(viewer->GetCaretLineNumber(), 1);
    // The host keeps a reference of its own; detaching drops the list's.
    viewer->AddRef();
    viewer->DetachFromDocument();
    EXPECT_TRUE(data.GetViewers().empty());
    EXPECT_EQ(viewer->GetRefCount(), 1);
    viewer->DestroyViewWindow();
    EXPECT_EQ(viewer->GetWindowHandle(), nullptr);
    EXPECT_TRUE(frame->GetChildren().empty());
    viewer->Release();
}

TEST_F(EditorViewerWindow, PaintsTheProgram) {
    CComQDocViewer* viewer = document->CreateViewer(frame, &owner);
    ASSERT_TRUE(viewer);
    wxWindow* container = viewer->GetWindowHandle();
    container->SetSize(0, 0, 600, 400);
    PumpEvents();
    auto* containerWnd = static_cast<CPrgViewerContainerWnd*>(container);
    CNEViewerWindow* window = containerWnd->GetViewWindow();
    ASSERT_EQ(window->GetClientSize().x, 600);  // the editor window fills the container
    // A scroll message to the container scrolls the editor window.
    wxScrollWinEvent thumb(wxEVT_SCROLLWIN_THUMBRELEASE, 3, wxVERTICAL);
    container->GetEventHandler()->ProcessEvent(thumb);
    EXPECT_EQ(owner.pos[kViewerBarVertical], 3);
    owner.pos[kViewerBarVertical] = 0;

    const wxImage shot = CaptureClientArea(window);
    const CNEDocSetting& setting = GetNEDocSetting();
    const auto pixel = [&](int x, int y) {
        return COLORREF(shot.GetRed(x, y) | shot.GetGreen(x, y) << 8 | shot.GetBlue(x, y) << 16);
    };
    const std::int32_t L = std::int32_t(setting.GetTextMetrics().lineNumberColWidth);
    ASSERT_GT(L, 0);
    const int low = shot.GetHeight() - 10;
    EXPECT_EQ(pixel(10, low), setting.GetColour(DRC_B_LEFT_MARK_COL));
    EXPECT_EQ(pixel(20 + L / 2, low), setting.GetColour(DRC_B_LINE_NUMBER_COL));
    EXPECT_EQ(pixel(L + 30, low), setting.GetColour(DRC_B_NORMAL));
    // The package's table: its header background right of its caption, near the top.
    bool header = false, texts = false;
    for (int y = 0; y < 200 && !header; ++y)
        header = pixel(L + 48 + 300, y) == setting.GetColour(DRC_B_PACKAGE_GRID_HEADER) ||
                 pixel(L + 48 + 150, y) == setting.GetColour(DRC_B_PACKAGE_GRID_HEADER);
    EXPECT_TRUE(header);
    // Statements are drawn: pixels in a statement colour on the lower rows, line numbers in theirs.
    for (int y = 250; y < shot.GetHeight() && !texts; ++y)
        for (int x = L + 48; x < 400 && !texts; ++x) texts = pixel(x, y) != setting.GetColour(DRC_B_NORMAL);
    EXPECT_TRUE(texts);
    // The class's fold button (a minus) in the fold column, in the fold-button colour.
    bool fold = false;
    for (int y = 0; y < 200 && !fold; ++y)
        for (int x = L + 26; x < L + 42 && !fold; ++x) fold = pixel(x, y) == setting.GetColour(DRC_M_PRG_LEFT_OPER_BUTTON);
    EXPECT_TRUE(fold);
    shot.SaveFile(QUARR_SCREENSHOT_DIR "/editor_viewer_window.png", wxBITMAP_TYPE_PNG);
    viewer->DetachFromDocument();
}
