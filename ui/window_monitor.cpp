// Monitor rectangles through the toolkit's display list, and moving and raising top-level windows.
#include "ui/window_monitor.h"

#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace {

// Finds the monitor a window belongs to and places windows on it. Toolkit rectangles become
// edge-based ones whose right and bottom lie one past the last pixel, and NearestMonitorRect
// chooses among them. The displays are asked afresh at each lookup, so nothing is kept between
// calls. CenterWindowOnMonitor joins the steps: the parent's monitor, the centred rectangle, then
// the move and resize.
UiRect ToUiRect(const wxRect& rect) {
    return UiRect{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

std::int64_t SharedArea(const UiRect& a, const UiRect& b) {
    if (!a.Intersects(b)) return 0;
    // The first factor is 64 bits wide, so the product is too. Without the Intersects test, two
    // negative overlaps would multiply into a positive area.
    return std::int64_t(std::min(a.right, b.right) - std::max(a.left, b.left)) *
           (std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
}

// The gap between two rectangles along one axis (0 when their spans overlap).
std::int64_t Gap(std::int32_t low1, std::int32_t high1, std::int32_t low2, std::int32_t high2) {
    return std::max<std::int64_t>({0, std::int64_t(low2) - high1, std::int64_t(low1) - high2});
}

std::int64_t SquaredDistance(const UiRect& a, const UiRect& b) {
    const std::int64_t dx = Gap(a.left, a.right, b.left, b.right);
    const std::int64_t dy = Gap(a.top, a.bottom, b.top, b.bottom);
    return dx * dx + dy * dy;
}

}  // namespace

UiRect NearestMonitorRect(const std::vector<UiRect>& monitors, const UiRect& window, const UiRect& fallback) {
    if (monitors.empty()) return fallback;
    const UiRect* best = &monitors.front();
    // An area of -1 lets the first monitor win even when it shares nothing, which also sets
    // bestDistance before it is ever compared.
    std::int64_t bestArea = -1, bestDistance = 0;
    for (const UiRect& monitor : monitors) {
        const std::int64_t area = SharedArea(monitor, window);
        const std::int64_t distance = SquaredDistance(monitor, window);
        // Distance counts only while no monitor overlaps the window: gaps of 80 and 30 pixels
        // compare as 6400 and 900, so the second wins. On a tie the earlier monitor stays.
        if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestDistance)) {
            best = &monitor;
            bestArea = area;
            bestDistance = distance;
        }
    }
    return *best;
}

UiRect CenteredOnMonitor(const UiRect& monitor, std::int32_t width, std::int32_t height) {
    // A monitor from 1920 to 3840 and a width of 800 give (5760 - 800) / 2 = 2480.
    const auto left = std::int32_t((std::int64_t(monitor.left) + monitor.right - width) / 2);
    const auto top = std::int32_t((std::int64_t(monitor.top) + monitor.bottom - height) / 2);
    return UiRect{left, top, left + width, top + height};
}

void GetWindowMonitorRect(wxWindow* window, UiRect& out) {
    if (!window) {
        const wxSize screen = wxGetDisplaySize();
        out = UiRect{0, 0, screen.x, screen.y};
        return;
    }
    GetScreenRectMonitorRect(ToUiRect(window->GetScreenRect()), out);
}

void GetScreenRectMonitorRect(const UiRect& screenRect, UiRect& out) {
    const wxSize screen = wxGetDisplaySize();
    std::vector<UiRect> monitors;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        monitors.push_back(ToUiRect(wxDisplay(i).GetGeometry()));
    out = NearestMonitorRect(monitors, screenRect, UiRect{0, 0, screen.x, screen.y});
}

void GetCentringMonitorRect(wxWindow* window, UiRect& out) {
    GetWindowMonitorRect(window && window->GetParent() ? window->GetParent() : window, out);
}

void CenterWindowOnMonitor(wxWindow* window, std::int32_t width, std::int32_t height) {
    if (!window) return;
    UiRect monitor;
    GetCentringMonitorRect(window, monitor);
    const UiRect target = CenteredOnMonitor(monitor, width, height);
    // The flag makes -1 a real coordinate, as can occur on a monitor left of or above the origin;
    // without it the toolkit reads -1 as "keep the present value".
    window->SetSize(target.left, target.top, width, height, wxSIZE_ALLOW_MINUS_ONE);
    window->Refresh();
}

void ForceForegroundWindow(wxWindow* window) {
    wxTopLevelWindow* top = window ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window)) : nullptr;
    if (!top) return;
    if (top->IsIconized()) top->Iconize(false);
    top->Raise();
    if (window != top) window->SetFocus();
}
