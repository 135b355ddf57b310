// The dialog divider bar with synthetic mouse and key events: no drag without a listener, cancels that
// notify nothing, a release where the drag started, and a drag beyond the parent's edge.
#include "ui/track_bar.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

#include "ui/tests/gui_test.h"

namespace {

// Exercises the divider bar by handing synthetic events straight to its handler and comparing the
// moves it reports. A press, a motion and a release, in that order, make up a drag, and every
// handler has run by the time the send helper returns, so state can be checked at once. The
// fixture puts a bar 6 wide and 200 high at x 100 of a panel, and the recorder gathers what the
// listener is told. The last test checks the position arithmetic alone, without a window.
struct Move {
    bool vertical;
    int from;
    int to;
    std::int64_t user;
    bool operator==(const Move&) const = default;
};

class CMoveRecorder : public ITrackBarNotify {
public:
    void OnTrackBarMoved(bool vertical, int from, int to, std::int64_t user) override {
        moves.push_back(Move{vertical, from, to, user});
    }
    std::vector<Move> moves;
};

// Coordinates are relative to the window the event is sent to, so a press at 2, 2 grabs the bar
// two pixels in from its own corner, wherever the bar stands in its parent.
void SendMouse(wxWindow* window, wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void SendKey(wxWindow* window, int key) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = key;
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

class TrackBar : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // On a skip the pointers stay null, which is why TearDown tests the frame before
        // destroying it.
        if (IsSkipped()) return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "track bar", wxDefaultPosition, wxSize(400, 300));
        m_parent = new wxPanel(m_frame);
        m_frame->Show();
        m_parent->SetSize(m_frame->GetClientSize());
        m_bar = new CTrackBar(m_parent, wxID_ANY, wxPoint(100, 0), wxSize(6, 200));
        // The 7 has no meaning to the bar; it must come back unchanged as the user value of each
        // recorded move.
        m_bar->SetUserValue(7);
        PumpEvents();
    }
    void TearDown() override {
        if (m_frame) m_frame->Destroy();
        PumpEvents();
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_parent = nullptr;
    CTrackBar* m_bar = nullptr;
    CMoveRecorder m_recorder;
};

TEST_F(TrackBar, WithoutAListenerNoDragAndTheDefaultCursor) {
    wxSetCursorEvent cursor(2, 2);
    m_bar->GetEventHandler()->ProcessEvent(cursor);
    EXPECT_FALSE(cursor.HasCursor());
    SendMouse(m_bar, wxEVT_LEFT_DOWN, 2, 2);
    EXPECT_FALSE(m_bar->IsDragging());
    EXPECT_FALSE(m_bar->HasCapture());

    m_bar->SetListener(&m_recorder);
    wxSetCursorEvent withListener(2, 2);
    m_bar->GetEventHandler()->ProcessEvent(withListener);
    EXPECT_TRUE(withListener.HasCursor());
}

TEST_F(TrackBar, CancelsAndReleasesWhereItStartedNotifyNothing) {
    m_bar->SetListener(&m_recorder);
    const struct {
        const char* what;
        void (*cancel)(CTrackBar*);
    } cancels[] = {
        {"escape", [](CTrackBar* bar) { SendKey(bar, WXK_ESCAPE); }},
        {"right button", [](CTrackBar* bar) { SendMouse(bar, wxEVT_RIGHT_DOWN, 40, 2); }},
        {"release at the start", [](CTrackBar* bar) { SendMouse(bar, wxEVT_LEFT_UP, 2, 2); }},
        {"back to the start", [](CTrackBar* bar) {
             // The pointer returns to the x of the press, then is released 38 pixels lower. A
             // vertical bar counts only x, so this is a drag of zero length and must stay silent.
             SendMouse(bar, wxEVT_MOTION, 2, 2);
             SendMouse(bar, wxEVT_LEFT_UP, 2, 40);  // moved only across the bar's axis
         }},
    };
    for (const auto& c : cancels) {
        SCOPED_TRACE(c.what);
        SendMouse(m_bar, wxEVT_LEFT_DOWN, 2, 2);
        ASSERT_TRUE(m_bar->IsDragging());
        // Moves 38 pixels away first, so that each cancel has a real drag to give up.
        SendMouse(m_bar, wxEVT_MOTION, 40, 2);
        c.cancel(m_bar);
        EXPECT_FALSE(m_bar->IsDragging());
        EXPECT_FALSE(m_bar->HasCapture());
        EXPECT_TRUE(m_recorder.moves.empty());
        EXPECT_EQ(m_bar->GetPosition(), wxPoint(100, 0));
    }
}

TEST_F(TrackBar, DragsStopAtTheParentsEdges) {
    m_bar->SetListener(&m_recorder);
    // The limit is for the bar's left edge, so the bar's own width comes off the parent's client
    // width.
    const int right = m_parent->GetClientSize().x - m_bar->GetSize().x;
    const struct {
        int pointerX;
        int expected;
    } drags[] = {{2 + 50, 150}, {2 + 5000, right}, {2 - 5000, 0}};
    for (const auto& d : drags) {
        m_recorder.moves.clear();
        SendMouse(m_bar, wxEVT_LEFT_DOWN, 2, 2);
        SendMouse(m_bar, wxEVT_MOTION, d.pointerX / 2, 2);
        SendMouse(m_bar, wxEVT_LEFT_UP, d.pointerX, 2);
        ASSERT_EQ(m_recorder.moves.size(), 1u) << d.pointerX;
        // Each drag starts from 100 again: the bar reports the new position and does not move
        // itself. A pointer at 52 gives 100 + (52 - 2) = 150; 5002 would give 5100 and stops at
        // the right limit; -4998 would give -4900 and stops at 0.
        EXPECT_EQ(m_recorder.moves[0], (Move{true, 100, d.expected, 7}));
    }

    // A horizontal bar moves up and down and reports its top edge.
    m_bar->SetVertical(false);
    m_recorder.moves.clear();
    SendMouse(m_bar, wxEVT_LEFT_DOWN, 2, 2);
    SendMouse(m_bar, wxEVT_LEFT_UP, 2, 2 + 5000);
    ASSERT_EQ(m_recorder.moves.size(), 1u);
    EXPECT_EQ(m_recorder.moves[0], (Move{false, 0, m_parent->GetClientSize().y - 200, 7}));
}

TEST(TrackBarPosition, EachAxisLimited) {
    const UiRect limits{0, 0, 300, 100};
    // The arguments are the bar's position, the grab point, the pointer and the limits: 100 + 55 -
    // 5 = 150. Below, 100 + 8995 is cut to 300, 0 - 55 is raised to 0, and 50 + 495 is cut to 100.
    EXPECT_EQ(TrackBarPosition({100, 0}, {5, 5}, {55, 5}, limits).x, 150);
    EXPECT_EQ(TrackBarPosition({100, 0}, {5, 5}, {9000, -50}, limits).x, 300);
    EXPECT_EQ(TrackBarPosition({100, 0}, {5, 5}, {9000, -50}, limits).y, 0);
    EXPECT_EQ(TrackBarPosition({100, 50}, {5, 5}, {5, 500}, limits).y, 100);
}
