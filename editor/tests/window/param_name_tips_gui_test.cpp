// The parameter-name tips on real windows under Xvfb: they appear 200 ms (on the window's clock) after
// the caret moves onto a parameter line, follow scrolling, keep their windows while an argument is
// edited, go with the focus, and draw the name and the type in their two colours.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "editor/ne_colour_table.h"
#include "editor/tests/window/viewer_gui_fixture.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_viewer_window.h"
#include "editor/view/param_name_tip_window.h"
#include "editor/view/prg_viewer_container_wnd.h"
#include "model/prg_element_group.h"

namespace {

std::u16string TipProgram() {
    std::u16string text =
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n包 示例.提示\n\n"
        u"类 画板 <公开>\n{\n"
        u"    方法 画 <公开 类型 = 整数>\n    {\n"
        u"        参数 宽 <类型 = 整数>\n"
        u"        参数 色 <类型 = 文本型>\n"
        u"    }\n"
        u"    方法 动作 <公开>\n    {\n"
        u"        画 (1, 2)\n";
    for (int i = 0; i < 40; ++i) text += u"        和 = 1\n";
    return text + u"    }\n}\n";
}

class EditorParamNameTipsGui : public EditorViewerGuiFixture {
protected:
    void SetUp() override {
        EditorViewerGuiFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        CNEPrgDocData& data = document->GetData();
        CWString report;
        data.Clear();
        ASSERT_TRUE(data.LoadFromSourceText(TipProgram().c_str(), &report));
        for (CPrgElement* e = data.GetTopGroup().GetAt(0); e; e = e->NextInTreeOrder())
            if (e->GetKind() == kPrgKindMethod && std::u16string(e->GetName()) == u"动作") call = e->GetChildGroup(1)->GetAt(0);
        ASSERT_TRUE(call);
        ASSERT_EQ(call->ReparseStatement(), 0);
        ASSERT_EQ(call->GetGroup0Count(), 2);
        call->SetEditFlags(0);  // the arguments shown as parameter lines
        data.RenumberLines();
        CNEDocSetting& setting = GetNEDocSetting();
        savedWithType = setting.param_tip_with_data_type;
        setting.param_tip_with_data_type = 1;
        CComQDocViewer* made = document->CreateViewer(frame, &owner);
        ASSERT_TRUE(made);
        viewer = static_cast<CComNEDocViewer*>(made);
        viewer->GetWindowHandle()->SetSize(0, 0, 600, 400);
        PumpEvents();
        window = viewer->GetContainer()->GetViewWindow();
        view = viewer->GetView();
        ASSERT_TRUE(window && view);
        window->SetTickSource([this] { return now; });
        window->SetFocus();
        PumpEvents();
    }
    void TearDown() override {
        GetNEDocSetting().param_tip_with_data_type = savedWithType;
        if (viewer) viewer->DetachFromDocument();
        EditorViewerGuiFixture::TearDown();
    }
    std::int64_t Row(int line) const { return call->GetGroup0ElementAt(line)->GetDisplayRow(); }
    // The caret at the start of a row, then the idle ticks at the moments given.
    void CaretTo(std::int64_t row) { view->MoveCaretTo(row, 0, 0, false, false, 2, true, -1); }
    void TickAt(std::uint64_t tick) {
        now = tick;
        view->OnIdleTick(tick);
        PumpEvents();
    }
    CParamNameTipWindow& Tip(std::size_t i) {
        return dynamic_cast<CParamNameTipWindow&>(const_cast<IParamNameTip&>(view->GetParamTips().GetAt(i)));
    }
    // The pixels of the image within a small distance of the colour: how many, and the leftmost and
    // rightmost column holding one.
    struct ColourPixels {
        int count = 0, left = 1 << 30, right = -1;
    };
    static ColourPixels FindColour(const wxImage& image, COLORREF colour) {
        const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
        ColourPixels found;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (std::abs(image.GetRed(x, y) - r) + std::abs(image.GetGreen(x, y) - g) +
                        std::abs(image.GetBlue(x, y) - b) >= 24)
                    continue;
                ++found.count;
                found.left = std::min(found.left, x);
                found.right = std::max(found.right, x);
            }
        return found;
    }

    CPrgElement* call = nullptr;
    std::uint64_t now = 1000;
    std::int32_t savedWithType = 1;
    CComNEDocViewer* viewer = nullptr;
    CNEViewerWindow* window = nullptr;
    CNEPrgViewerWnd* view = nullptr;
};

}  // namespace

TEST_F(EditorParamNameTipsGui, AppearAfterTheDelayOnParameterLinesOnly) {
    // The statement's own line: nothing, however long the caret rests.
    CaretTo(call->GetDisplayRow());
    TickAt(now + 1000);
    EXPECT_EQ(view->GetParamTips().GetCount(), 0u);
    // Onto the second parameter line: nothing before 200 ms, a tip per line at 200 ms.
    const std::uint64_t moved = now;
    CaretTo(Row(1));
    TickAt(moved + 199);
    EXPECT_EQ(view->GetParamTips().GetCount(), 0u);
    TickAt(moved + 200);
    ASSERT_EQ(view->GetParamTips().GetCount(), 2u);
    EXPECT_EQ(Tip(0).GetName(), u"宽");
    EXPECT_EQ(Tip(0).GetDataType(), u"整数");
    EXPECT_EQ(Tip(1).GetName(), u"色");
    EXPECT_EQ(Tip(1).GetDataType(), u"文本型");
    // Right edges 24 pixels left of the lines' text, tops half a line gap below the lines' tops.
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const std::int32_t gap = GetNEDocSetting().normal_line_gap_height / 2;
    for (int line = 0; line < 2; ++line) {
        NECaretPlacement at;
        ASSERT_TRUE(view->ComputeCaretPosition(Row(line), 0, 0, 0, 0, at));
        EXPECT_EQ(Tip(line).GetRect().right, origin.x + at.x - 24) << line;
        EXPECT_EQ(Tip(line).GetRect().top, origin.y + at.rowTop + gap) << line;
        ASSERT_TRUE(Tip(line).GetWindow());
        EXPECT_TRUE(Tip(line).GetWindow()->IsShown());
        EXPECT_EQ(Tip(line).GetWindow()->GetName(), "_Quarr_ParamNameTipWnd");
    }
}

TEST_F(EditorParamNameTipsGui, FollowScrollingAndEditsAndGoWithTheFocus) {
    CaretTo(Row(0));
    TickAt(now + 200);
    ASSERT_EQ(view->GetParamTips().GetCount(), 2u);
    // A line down moves them with the text; once the first line leaves the window its tip hides.
    const UiRect first0 = Tip(0).GetRect(), first1 = Tip(1).GetRect();
    NECaretPlacement start = view->GetCaret();
    view->Scroll(kVerticalScroll + kScrollLineDown, 0, true, -1);
    PumpEvents();
    const std::int32_t dy = std::int32_t(view->GetCaret().rowTop - start.rowTop);
    ASSERT_LT(dy, 0);
    EXPECT_EQ(Tip(1).GetRect().top, first1.top + dy);
    int lines = 1;
    for (; lines < 60 && Tip(0).IsInView(); ++lines) view->Scroll(kVerticalScroll + kScrollLineDown, 0, true, -1);
    PumpEvents();
    EXPECT_FALSE(Tip(0).IsInView());
    EXPECT_FALSE(Tip(0).GetWindow()->IsShown());
    EXPECT_EQ(view->GetParamTips().GetCount(), 2u);  // hidden, not destroyed
    // Back up as far: both where they were, shown again.
    for (int i = 0; i < lines; ++i) view->Scroll(kVerticalScroll + kScrollLineUp, 0, true, -1);
    PumpEvents();
    EXPECT_EQ(Tip(0).GetRect(), first0);
    EXPECT_EQ(Tip(1).GetRect(), first1);
    ASSERT_TRUE(Tip(0).IsInView());
    EXPECT_TRUE(Tip(0).GetWindow()->IsShown());
    // Typing into an argument keeps the windows.
    const wxWindow* first = Tip(0).GetWindow();
    const wxWindow* second = Tip(1).GetWindow();
    view->MoveCaretTo(Row(0), 0, 1, false, false, 2, true, -1);
    view->OnChar(u'0');
    TickAt(now + 200);
    ASSERT_EQ(view->GetParamTips().GetCount(), 2u);
    EXPECT_EQ(Tip(0).GetWindow(), first);
    EXPECT_EQ(Tip(1).GetWindow(), second);
    // The IDE closing its tips after the frame moved: they stay and follow.
    const UiRect placed = Tip(1).GetRect();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    frame->Move(frame->GetPosition() + wxPoint(30, 20));
    PumpEvents();
    const wxPoint moved = window->ClientToScreen(wxPoint(0, 0)) - origin;
    viewer->CloseTipWindows();
    ASSERT_EQ(view->GetParamTips().GetCount(), 2u);
    EXPECT_EQ(Tip(1).GetRect().left, placed.left + moved.x);
    EXPECT_EQ(Tip(1).GetRect().top, placed.top + moved.y);
    // The focus going to another window removes them all.
    auto* other = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 420), wxSize(100, 24));
    other->SetFocus();
    PumpEvents();
    EXPECT_EQ(view->GetParamTips().GetCount(), 0u);
}

TEST_F(EditorParamNameTipsGui, ScreenshotShowsTheNameAndTheTypeInTheirColours) {
    CaretTo(Row(1));
    TickAt(now + 200);
    ASSERT_EQ(view->GetParamTips().GetCount(), 2u);
    PumpEvents();
    const CNEDocSetting& setting = GetNEDocSetting();
    const wxImage tip = CaptureClientArea(Tip(1).GetWindow());
    ASSERT_TRUE(tip.IsOk());
    EXPECT_GT(FindColour(tip, setting.GetColour(DRC_B_PARAM_NAME_TIP)).count, tip.GetWidth() * tip.GetHeight() / 3);
    const ColourPixels name = FindColour(tip, setting.GetColour(DRC_T_PARAM_NAME_TIP_CAPTION));
    const ColourPixels type = FindColour(tip, setting.GetColour(DRC_T_PARAM_NAME_TIP_DATA_TYPE));
    EXPECT_GT(name.count, 3) << "no name";
    EXPECT_GT(type.count, 3) << "no type";
    EXPECT_LT(name.right, type.left);  // the type stands right of the name
    // The editor's client area with the tips laid over it where they stand.
    wxImage shot = CaptureClientArea(window);
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    for (std::size_t i = 0; i < view->GetParamTips().GetCount(); ++i) {
        const wxRect at = Tip(i).GetWindow()->GetScreenRect();
        shot.Paste(CaptureClientArea(Tip(i).GetWindow()), at.x - origin.x, at.y - origin.y);
    }
    std::filesystem::create_directories(QUARR_SCREENSHOT_DIR);
    shot.SaveFile(QUARR_SCREENSHOT_DIR "/editor_param_name_tips.png", wxBITMAP_TYPE_PNG);
}
