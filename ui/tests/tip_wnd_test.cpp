// The hover tip on a real display: a window that answers the tip event gets its tip at the offset it
// asks for, keys suppress tips until the pointer moves, and no tip while the application is inactive.
#include "ui/tip_wnd.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "ui/registered_messages.h"
#include "ui/tests/gui_test.h"

namespace {

// A panel that answers the tip event with a fixed text and offset.
class TipAnsweringPanel : public wxPanel {
public:
    TipAnsweringPanel(wxWindow* parent, int offset)
        : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 200)) {
        Bind(RegisteredMessageTag(g_msgTipWnd), [this, offset](CRegisteredMessageEvent& event) {
            auto* request = reinterpret_cast<CTipRequest*>(event.GetWParam());
            request->text.Assign(u"<@b@>tip<@/b@> text");
            request->offset = offset;
            asked = request->point;
            event.SetResult(1);
        });
    }
    UiPoint asked{-1, -1};
};

}  // namespace

class TipWndWindow : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "tips", wxPoint(50, 50), wxSize(400, 300));
        m_panel = new TipAnsweringPanel(m_frame, 40);
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Show();
        PumpEvents();
        // Focus changes of earlier tests may have left the application inactive.
        wxTheApp->SetActive(true, nullptr);
        const wxPoint centre = m_panel->ClientToScreen(wxPoint(100, 80));
        m_pointer = {centre.x, centre.y};
        m_tip = std::make_unique<CTipWnd>();
        m_tip->SetClock([this] { return m_now; });
        m_tip->SetPointerSource([this] { return m_pointer; });
        ASSERT_TRUE(m_tip->Create(true, m_frame));
    }
    void TearDown() override {
        m_tip.reset();
        if (m_frame) {
            wxTheApp->SetTopWindow(nullptr);
            m_frame->Destroy();
        }
        if (wxTheApp) {
            wxTheApp->SetActive(true, nullptr);
            PumpEvents();
        }
    }
    // Ticks until the pointer has rested long enough for the sources to be asked.
    void Rest() {
        for (int i = 0; i < 3; ++i) {
            m_now += 160;
            m_tip->OnTimerTick();
        }
        PumpEvents();
    }
    void SendToPanel(wxEvent& event) {
        event.SetEventObject(m_panel);
        m_panel->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_frame = nullptr;
    TipAnsweringPanel* m_panel = nullptr;
    std::unique_ptr<CTipWnd> m_tip;
    std::uint64_t m_now = 100000;
    UiPoint m_pointer;
};

TEST_F(TipWndWindow, AnsweredTipShowsAtTheRequestedOffset) {
    Rest();
    ASSERT_TRUE(m_tip->IsTipVisible());
    EXPECT_EQ(m_panel->asked.x, 100);
    EXPECT_EQ(m_panel->asked.y, 80);
    EXPECT_EQ(std::u16string(m_tip->GetText()), u"<@b@>tip<@/b@> text");
    const wxPoint at = m_tip->GetWindow()->GetScreenPosition();
    EXPECT_EQ(at.x, m_pointer.x + 20);
    EXPECT_EQ(at.y, m_pointer.y + 40);
}

TEST_F(TipWndWindow, KeyPressSuppressesTipsUntilThePointerMoves) {
    Rest();
    ASSERT_TRUE(m_tip->IsTipVisible());
    wxKeyEvent key(wxEVT_KEY_DOWN);
    SendToPanel(key);
    EXPECT_FALSE(m_tip->IsTipVisible());
    Rest();
    EXPECT_FALSE(m_tip->IsTipVisible());

    // A move with a button held does not lift the suppression; one with nothing held does.
    wxMouseEvent drag(wxEVT_MOTION);
    drag.SetPosition(wxPoint(101, 80));
    drag.SetLeftDown(true);
    SendToPanel(drag);
    Rest();
    EXPECT_FALSE(m_tip->IsTipVisible());
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(wxPoint(102, 80));
    SendToPanel(move);
    Rest();
    EXPECT_TRUE(m_tip->IsTipVisible());
}

TEST_F(TipWndWindow, NoTipWhileTheApplicationIsInactive) {
    Rest();
    ASSERT_TRUE(m_tip->IsTipVisible());
    wxTheApp->SetActive(false, nullptr);
    PumpEvents();
    EXPECT_FALSE(m_tip->IsTipVisible());
    EXPECT_FALSE(m_tip->ShowTip(u"x", &m_pointer, 20, false));
    Rest();
    EXPECT_FALSE(m_tip->IsTipVisible());
    wxTheApp->SetActive(true, nullptr);
    EXPECT_TRUE(m_tip->ShowTip(u"x", &m_pointer, 20, false));
}

TEST_F(TipWndWindow, ShowTipPlacesHidesAndGoesStale) {
    const UiPoint anchor{200, 200};
    ASSERT_TRUE(m_tip->ShowTip(u"one", &anchor, -5, false));  // a negative offset counts as 0
    EXPECT_EQ(m_tip->GetWindow()->GetScreenPosition(), wxPoint(200, 200));
    const UiPoint elsewhere{300, 260};
    ASSERT_TRUE(m_tip->ShowTip(u"two", &elsewhere, 30, true));  // kept where it was
    EXPECT_EQ(m_tip->GetWindow()->GetScreenPosition(), wxPoint(200, 200));
    EXPECT_FALSE(m_tip->ShowTip(u"", &anchor, 20, false));
    EXPECT_FALSE(m_tip->IsTipVisible());

    ASSERT_TRUE(m_tip->ShowTip(u"three", &anchor, 20, false));
    m_tip->HideIfStale(m_now + 29999);
    EXPECT_TRUE(m_tip->IsTipVisible());
    m_tip->HideIfStale(m_now + 30000);
    EXPECT_FALSE(m_tip->IsTipVisible());
}

// What a shown tip looks like: its border and the coloured part of its mark-up. The picture is taken
// from the tip's own window: a screen grab in a process that grabbed the screen before can show the
// earlier picture.
TEST_F(TipWndWindow, ScreenShowsTheBorderAndTheColouredPart) {
    const UiPoint anchor{120, 120};
    ASSERT_TRUE(m_tip->ShowTip(u"<@bordercolor=00ff00@>WWWWWW<@c=ff@>MMMMMM", &anchor, 20, false));
    const wxImage shot = CaptureClientArea(m_tip->GetWindow());
    ASSERT_GT(shot.GetWidth(), 20);
    const auto isGreen = [&](int x, int y) {
        return shot.GetGreen(x, y) > 200 && shot.GetRed(x, y) < 60 && shot.GetBlue(x, y) < 60;
    };
    int greenTop = 0;
    for (int x = 0; x < shot.GetWidth(); ++x) greenTop += isGreen(x, 0);
    EXPECT_GE(greenTop, shot.GetWidth() - 2);
    int red = 0, dark = 0;
    for (int y = 1; y + 1 < shot.GetHeight(); ++y) {
        for (int x = 1; x + 1 < shot.GetWidth(); ++x) {
            const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
            red += r > 150 && g < 80 && b < 80;
            dark += r < 60 && g < 60 && b < 60;
        }
    }
    EXPECT_GT(red, 10);   // "MMMMMM" in red
    EXPECT_GT(dark, 10);  // "WWWWWW" in the text colour
}
