// Windows on monitors: choosing a window's monitor, centring on it, and bringing windows to the front.
#include "ui/window_monitor.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "ui/tests/gui_test.h"

// Checks the rectangle arithmetic for monitors first, then the same functions on real windows. A
// window belongs to the monitor it overlaps most, or to the closest one when it overlaps none, and
// the fallback is used when the list of monitors is empty. Centring works on plain rectangles, so
// its result can serve as the expected value for a real frame. The last test switches between two
// frames and follows the keyboard focus.
TEST(WindowMonitor, NearestMonitor) {
    // Two monitors side by side, the left one below the origin's left.
    const UiRect left{-1920, 0, 0, 1080}, right{0, 0, 2560, 1440}, fallback{0, 0, 800, 600};
    const std::vector<UiRect> both{left, right};
    const struct {
        const char* what;
        UiRect window, monitor;
    } cases[] = {
        {"inside the right one", {100, 100, 500, 400}, right},
        {"inside the left one", {-1000, 100, -500, 400}, left},
        {"mostly on the left one", {-300, 100, 100, 400}, left},
        {"mostly on the right one", {-100, 100, 300, 400}, right},
        {"beyond the left edge", {-3000, 0, -2500, 300}, left},
        {"below the right one", {2000, 2000, 2100, 2100}, right},
        {"an empty rectangle in the left one", {-10, 10, -10, 10}, left},
    };
    // For example, the window from -300 to 100 has 300 of its 400 columns on the left monitor, and
    // the one ending at -2500 lies 580 pixels from the left monitor's edge at -1920. The empty
    // rectangle overlaps nothing, yet its place still decides.
    for (const auto& c : cases) EXPECT_EQ(NearestMonitorRect(both, c.window, fallback), c.monitor) << c.what;
    EXPECT_EQ(NearestMonitorRect({}, UiRect{0, 0, 10, 10}, fallback), fallback);
}

// The left edge is (left + right - width) / 2 in integer division. For -1921, 0 and 400 that is
// -2321 / 2 = -1160, where rounding down would give -1161. A window larger than the monitor gets a
// negative offset, not a smaller size.
TEST(WindowMonitor, CentringTruncatesTowardZero) {
    const struct {
        UiRect monitor;
        std::int32_t width, height;
        UiRect centred;
    } cases[] = {
        {{0, 0, 1280, 1024}, 400, 300, {440, 362, 840, 662}},
        {{0, 0, 1281, 1025}, 400, 300, {440, 362, 840, 662}},  // 881 / 2 and 725 / 2 truncate
        {{-1921, -3, 0, 0}, 400, 0, {-1160, -1, -760, -1}},    // -2321 / 2 and -3 / 2 truncate up
        {{0, 0, 800, 600}, 1000, 700, {-100, -50, 900, 650}},  // larger than the monitor
    };
    for (const auto& c : cases) EXPECT_EQ(CenteredOnMonitor(c.monitor, c.width, c.height), c.centred);
}

class WindowMonitorGui : public GuiTest {};

TEST_F(WindowMonitorGui, MonitorRectAndCentring) {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // wxRect's right and bottom name the last pixel inside, while UiRect's are one past it, hence
    // the + 1.
    const UiRect whole{screen.x, screen.y, screen.GetRight() + 1, screen.GetBottom() + 1};
    UiRect rect;
    GetWindowMonitorRect(nullptr, rect);
    EXPECT_EQ(rect, (UiRect{0, 0, wxGetDisplaySize().x, wxGetDisplaySize().y}));

    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(10, 10), wxSize(200, 150));
    wxFrame* owned = new wxFrame(owner, wxID_ANY, "owned", wxPoint(0, 0), wxSize(100, 100));
    owner->Show();
    PumpEvents();
    GetWindowMonitorRect(owner, rect);
    EXPECT_EQ(rect, whole);

    // The owned frame was never shown; it must take its new place and size all the same.
    CenterWindowOnMonitor(owned, 301, 201);
    const UiRect expected = CenteredOnMonitor(whole, 301, 201);
    EXPECT_EQ(owned->GetPosition(), wxPoint(expected.left, expected.top));
    EXPECT_EQ(owned->GetSize(), wxSize(301, 201));
    CenterWindowOnMonitor(nullptr, 10, 10);  // nothing to move
    owner->Destroy();
    PumpEvents();
}

TEST_F(WindowMonitorGui, ForceForegroundActivatesTheWindow) {
    const auto makeFrame = [](const wxPoint& at) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "front", at, wxSize(200, 150));
        auto* edit = new wxTextCtrl(frame, wxID_ANY, "text");
        frame->Show();
        return edit;
    };
    wxTextCtrl* first = makeFrame(wxPoint(50, 50));
    wxTextCtrl* second = makeFrame(wxPoint(150, 150));
    PumpEvents();
    // A control: its window comes to the front with the control focused; a top-level window: the
    // keyboard goes into it.
    const struct {
        // The targets alternate between the two frames, so each call has to bring forward the
        // window that the call before left behind.
        wxWindow *target, *focused;
    } cases[] = {
        {first, first}, {second, second}, {first->GetParent(), first}, {second->GetParent(), second}};
    for (const auto& c : cases) {
        ForceForegroundWindow(c.target);
        // Activation and focus changes arrive as events, so the focus is read only after these
        // have been handled.
        PumpEvents();
        EXPECT_EQ(wxWindow::FindFocus(), c.focused);
    }
    ForceForegroundWindow(nullptr);  // nothing to activate
    first->GetParent()->Destroy();
    second->GetParent()->Destroy();
    PumpEvents();
}
