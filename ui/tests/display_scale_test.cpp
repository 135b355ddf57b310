// Points and pixels at several resolutions, and the scale factors' lower bound.
#include "ui/display_scale.h"

#include <gtest/gtest.h>

#include "ui/tests/gui_test.h"

// Checks the conversions between points and pixels, first at given resolutions with fixed numbers,
// then on the real screen, where the functions without a resolution argument must agree with those
// that take one. Only the last test needs a display.
TEST(DisplayScale, PointsAndPixelsAtAResolution) {
    struct Case {
        std::int32_t value, dpi, pointsToPixels, pixelsToPoints;
    };
    // A point is 1/72 inch: 9 at 96 dpi is 9 * 96 / 72 = 12 pixels. Results are rounded, with 4.5
    // going up to 5, a negative value gives a positive result, and a resolution of 0 gives 0.
    const Case cases[] = {
        {9, 96, 12, 7},   {-12, 96, 16, 9}, {13, 96, 17, 10}, {9, 144, 18, 5},
        {14, 144, 28, 7}, {9, 120, 15, 5},  {0, 96, 0, 0},    {5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointsToPixelsAtDpi(c.value, c.dpi), c.pointsToPixels) << c.value << " at " << c.dpi;
        EXPECT_EQ(PixelsToPointsAtDpi(c.value, c.dpi), c.pixelsToPoints) << c.value << " at " << c.dpi;
    }
}

TEST(DisplayScale, ScaleIsResolutionOver96AndNeverBelowOne) {
    EXPECT_DOUBLE_EQ(DpiScaleFromDpi(144), 1.5);
    EXPECT_DOUBLE_EQ(DpiScaleFromDpi(96), 1.0);
    // 72 / 96 would be 0.75, which is raised to 1.
    EXPECT_DOUBLE_EQ(DpiScaleFromDpi(72), 1.0);
    EXPECT_DOUBLE_EQ(DpiScaleFromDpi(192), 2.0);
}

class DisplayScaleOnScreen : public GuiTest {};

TEST_F(DisplayScaleOnScreen, ScreenMeasuresAgree) {
    const std::int32_t dpi = GetScreenLogPixelsY();
    ASSERT_GT(dpi, 0);
    EXPECT_EQ(PointsToPixels(9), PointsToPixelsAtDpi(9, dpi));
    EXPECT_EQ(PixelsToPoints(-12), PixelsToPointsAtDpi(-12, dpi));
    EXPECT_DOUBLE_EQ(GetSystemDpiScale(), DpiScaleFromDpi(dpi));
    EXPECT_DOUBLE_EQ(GetWindowDpiScale(nullptr), GetSystemDpiScale());
    EXPECT_GE(GetDisplayScaleFactor(), 1.0);
}
