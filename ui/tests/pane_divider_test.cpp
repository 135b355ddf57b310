// Docking dividers: the tracking rectangle stays inside the bounds the neighbouring panes' minimum sizes
// set, and the panes are resized once, on release, by the final offset.
#include "ui/pane_divider.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>

#include "ui/tests/gui_test.h"

TEST(PaneDividerTracking, StaysInsideItsBounds) {
    const struct {
        UiRect divider;
        int minOffset, maxOffset;
        UiPoint pointer;
        UiRect expected;
    } cases[] = {
        // A vertical divider 5 wide: centred on the pointer, stopped at either bound keeping its width.
        {{200, 0, 205, 300}, -100, 50, {180, 40}, {178, 0, 183, 300}},
        {{200, 0, 205, 300}, -100, 50, {10, 40}, {100, 0, 105, 300}},
        {{200, 0, 205, 300}, -100, 50, {1000, 40}, {250, 0, 255, 300}},
        // A horizontal one moves up and down only.
        {{0, 100, 300, 104}, -30, 20, {999, 90}, {0, 88, 300, 92}},
        {{0, 100, 300, 104}, -30, 20, {5, 500}, {0, 120, 300, 124}},
    };
    for (const auto& c : cases) {
        CMyPaneDivider divider(c.divider, c.minOffset, c.maxOffset);
        EXPECT_EQ(divider.Track(c.pointer), c.expected) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(divider.GetOffset().x, c.expected.left - c.divider.left);
        EXPECT_EQ(divider.GetOffset().y, c.expected.top - c.divider.top);
    }
}

namespace {

void SendMouse(wxEvtHandler* handler, wxWindow* window, wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetEventObject(window);
    handler->ProcessEvent(event);
}

}  // namespace

class PaneDivider : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "panes", wxDefaultPosition, wxSize(700, 400));
        // The manager owns a timer, so it is made once the toolkit runs.
        m_manager = std::make_unique<CMyAuiManager>(m_frame);
        CMyAuiManager& manager = *m_manager;
        m_left = new wxPanel(m_frame);
        m_centre = new wxPanel(m_frame);
        manager.AddPane(m_left, wxAuiPaneInfo().Name("left").Left().CaptionVisible(false).MinSize(100, 50).BestSize(250, 100));
        manager.AddPane(m_centre, wxAuiPaneInfo().Name("centre").CenterPane().MinSize(150, 50));
        manager.Update();
        m_frame->Show();
        PumpEvents();
        m_left->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            ++m_leftSizes;
            event.Skip();
        });
    }
    void TearDown() override {
        if (!m_frame) return;
        m_manager->UnInit();
        m_frame->Destroy();
        PumpEvents();
    }
    // Presses on the sash right of the left pane, moves to x and releases there.
    void Drag(int x, UiRect& start, UiRect& tracked, UiRect& bounds) {
        CMyAuiManager& manager = *m_manager;
        const int sashX = m_left->GetRect().GetRight() + 3;
        const int y = m_frame->GetClientSize().y / 2;
        SendMouse(&manager, m_frame, wxEVT_LEFT_DOWN, sashX, y);
        ASSERT_NE(manager.GetActiveDivider(), nullptr);
        bounds = manager.GetActiveDivider()->GetBounds();
        start = manager.GetActiveDivider()->GetLastRect();
        SendMouse(&manager, m_frame, wxEVT_MOTION, (sashX + x) / 2, y);
        SendMouse(&manager, m_frame, wxEVT_MOTION, x, y);
        tracked = manager.GetActiveDivider()->GetLastRect();
        EXPECT_EQ(m_leftSizes, 0) << "no resize while tracking";
        SendMouse(&manager, m_frame, wxEVT_LEFT_UP, x, y);
        EXPECT_EQ(manager.GetActiveDivider(), nullptr);
        PumpEvents();
    }

    wxFrame* m_frame = nullptr;
    std::unique_ptr<CMyAuiManager> m_manager;
    wxPanel* m_left = nullptr;
    wxPanel* m_centre = nullptr;
    int m_leftSizes = 0;
};

TEST_F(PaneDivider, DragBeyondTheLimitsStopsAndResizesOnce) {
    const int width = m_left->GetSize().x;
    ASSERT_GT(width, 100);
    UiRect start, tracked, bounds;
    Drag(2, start, tracked, bounds);  // far beyond the left pane's minimum
    EXPECT_EQ(tracked.left, bounds.left);
    EXPECT_EQ(m_left->GetSize().x, 100);
    EXPECT_GE(m_leftSizes, 1);

    m_leftSizes = 0;
    Drag(m_frame->GetClientSize().x - 2, start, tracked, bounds);  // far beyond the centre's minimum
    EXPECT_EQ(tracked.right, bounds.right);
    EXPECT_EQ(m_centre->GetSize().x, 150);
    EXPECT_GE(m_leftSizes, 1);

    // An ordinary drag moves the divider by the final offset of the rectangle (centred on the pointer).
    m_leftSizes = 0;
    const int before = m_left->GetSize().x;
    const int sashX = m_left->GetRect().GetRight() + 3;
    Drag(sashX - 60, start, tracked, bounds);
    EXPECT_NEAR(tracked.left - start.left, -60, 3);
    EXPECT_EQ(m_left->GetSize().x, before + tracked.left - start.left);
}
