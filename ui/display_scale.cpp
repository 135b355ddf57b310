// Point and pixel conversions and the display-scale measures, read from the screen and its monitors.
#include "ui/display_scale.h"

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>

#include "ui/wx_draw_surface.h"

std::int32_t PointsToPixelsAtDpi(std::int32_t points, std::int32_t dpi) {
    // The sign is dropped, so -10 points at 96 dpi converts like 10: 13.33, plus 0.5, truncated to
    // 13. Widening to double first keeps the product from overflowing.
    return std::int32_t(std::abs(double(points)) * dpi / 72.0 + 0.5);
}

std::int32_t PixelsToPointsAtDpi(std::int32_t pixels, std::int32_t dpi) {
    if (dpi == 0) return 0;
    return std::int32_t(std::abs(double(pixels)) * 72.0 / dpi + 0.5);
}

std::int32_t PointsToPixels(std::int32_t points) {
    return PointsToPixelsAtDpi(points, GetScreenLogPixelsY());
}

std::int32_t PixelsToPoints(std::int32_t pixels) {
    return PixelsToPointsAtDpi(pixels, GetScreenLogPixelsY());
}

std::int32_t GetScreenLogPixelsY() {
    wxScreenDC screen;
    return GetLogicalPixelsPerInch(screen, GetDisplayScaleFactor());
}

// 120 dpi gives 1.25, while 72 dpi would give 0.75 and is raised to 1.
double DpiScaleFromDpi(double dpi) { return std::max(1.0, dpi / kStandardDpi); }

double GetDisplayScaleFactor() {
    const wxDisplay display(0u);
    const int modeWidth = display.GetCurrentMode().GetWidth();
    const int logicalWidth = display.GetGeometry().GetWidth();
    // A mode 3840 pixels wide shown as 1920 logical pixels gives 2. If either width is reported as
    // 0, the toolkit's own factor stands in.
    if (modeWidth > 0 && logicalWidth > 0) return double(modeWidth) / logicalWidth;
    return display.GetScaleFactor();
}

double GetSystemDpiScale() { return DpiScaleFromDpi(GetScreenLogPixelsY()); }

double GetWindowDpiScale(wxWindow* window) {
    // A window not yet created natively has no device to measure, so the screen's scale is used.
    if (!window || !window->GetHandle()) return GetSystemDpiScale();
    wxClientDC dc(window);
    return DpiScaleFromDpi(GetLogicalPixelsPerInch(dc, window->GetContentScaleFactor()));
}
