// Remembered dialog sizes: the arithmetic of remembering and restoring, and a real dialog restored.
#include "ui/win_placement_helper.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include "ui/display_scale.h"
#include "ui/tests/fixed_scale_host.h"
#include "ui/tests/gui_test.h"
#include "ui/window_monitor.h"

// Checks the way from a dialog's size on screen to a scale-free remembered size and back.
// Remembering divides the outer size by the scale, and a maximised window is remembered as 0 by 0.
// Restoring treats a zero side as maximised and gives no size; otherwise it applies the minimum,
// multiplies by the scale and keeps the result within the monitor. The last test sends a real
// dialog through both directions with a host whose scale is 1.5.
TEST(WinPlacement, RememberedSize) {
    const struct {
        const char* what;
        bool maximised;
        UiSize outer;
        double scale;
        std::int32_t width, height;  // starting from 7 by 9
    } cases[] = {
        {"maximised", true, {900, 600}, 1.5, 0, 0},   {"unscaled", false, {640, 480}, 1.0, 640, 480},
        {"scaled", false, {450, 301}, 1.5, 300, 201},  // 200.67 rounds up
        {"half rounds up", false, {3, 5}, 2.0, 2, 3}, {"no width", false, {0, 480}, 1.0, 7, 9},
        {"no height", false, {640, -1}, 1.0, 7, 9},
    };
    for (const auto& c : cases) {
        // Starting from 7 by 9 shows that a window without width or height leaves the caller's
        // numbers untouched, both of them, even when only one side is bad.
        std::int32_t width = 7, height = 9;
        NormalSizeOfWindow(c.maximised, c.outer, c.scale, width, height);
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
}

TEST(WinPlacement, RestoredSize) {
    const UiRect monitor{0, 0, 1280, 1024};
    EXPECT_FALSE(ScaledWindowSize(monitor, 0, 400, 300, 200, 1.0).has_value());  // maximised
    EXPECT_FALSE(ScaledWindowSize(monitor, 400, 0, 300, 200, 1.0).has_value());
    const struct {
        const char* what;
        std::int32_t width, height, minWidth, minHeight;
        double scale;
        UiSize size;
    } cases[] = {
        {"as remembered", 500, 400, 300, 200, 1.0, {500, 400}},
        {"scaled", 500, 400, 300, 200, 1.25, {625, 500}},
        {"below the minimum", 100, 50, 300, 200, 1.5, {450, 300}},
        {"one side below", 100, 400, 300, 200, 1.0, {300, 400}},
        {"rounded half up", 301, 201, 0, 0, 1.5, {452, 302}},  // 451.5 and 301.5
        {"larger than the monitor", 5000, 900, 300, 200, 1.5, {1280, 1024}},
        {"an absurd remembered size", 2147483647, -2147483647, 0, -5, 2.0, {1280, 1}},
    };
    for (const auto& c : cases) {
        // The minimum is unscaled like the remembered size: 100 by 50 becomes 300 by 200 and only
        // then 450 by 300. In the last case the width doubles past the 32-bit range and is cut to
        // 1280, while the height is raised to -5, doubles to -10 and ends at the floor of 1.
        const std::optional<UiSize> size =
            ScaledWindowSize(monitor, c.width, c.height, c.minWidth, c.minHeight, c.scale);
        ASSERT_TRUE(size.has_value()) << c.what;
        EXPECT_EQ(size->cx, c.size.cx) << c.what;
        EXPECT_EQ(size->cy, c.size.cy) << c.what;
    }
}

TEST(WinPlacement, ScaleComesFromTheHost) {
    // A host that reports 0 must count as unscaled, because remembering a size divides by the
    // scale.
    CFixedScaleHost host(1.5), broken(0);
    EXPECT_EQ(CWinPlacementHelper().GetDpiScale(), 1.0);
    EXPECT_EQ(CWinPlacementHelper(&host).GetDpiScale(), 1.5);
    EXPECT_EQ(CWinPlacementHelper(&broken).GetDpiScale(), 1.0);
}

class WinPlacementGui : public GuiTest {};

TEST_F(WinPlacementGui, DialogOpensAtTheMinimumAndRemembersItsSize) {
    CFixedScaleHost host(1.5);
    const CWinPlacementHelper helper(&host);
    wxFrame* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(200, 100));
    owner->Show();
    auto* dialog = new wxDialog(owner, wxID_ANY, "sized", wxDefaultPosition, wxDefaultSize,
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The asked 120 by 90 lies below the minimum of 300 by 200, so the minimum times 1.5 gives the
    // 450 by 300 expected below.
    helper.ShowScaled(dialog, 120, 90, 300, 200);
    dialog->Show();
    PumpEvents();
    EXPECT_EQ(dialog->GetSize(), wxSize(450, 300));
    UiRect monitor;
    GetWindowMonitorRect(owner, monitor);
    const UiRect centred = CenteredOnMonitor(monitor, 450, 300);
    EXPECT_EQ(dialog->GetPosition(), wxPoint(centred.left, centred.top));

    // Neither -1 can be a remembered side, so a call that writes nothing is noticed.
    std::int32_t width = -1, height = -1;
    helper.GetNormalSize(dialog, width, height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
    owner->Destroy();
    PumpEvents();
}
