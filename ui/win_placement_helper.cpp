// Remembered dialog sizes scaled by the host's scale factor.
#include "ui/win_placement_helper.h"

#include <wx/toplevel.h>

#include <algorithm>

#include "ui/display_scale.h"
#include "ui/window_monitor.h"

namespace {

// Turns a window's outer size into a scale-free one to remember, and a remembered one back into
// pixels for the monitor the window is centred on. A maximised window travels as 0 by 0:
// NormalSizeOfWindow writes it, and ScaledWindowSize answers it with no size, on which ShowScaled
// maximises. Both directions take their factor from GetDpiScale, which keeps it above 0 for the
// division.
bool IsMaximisedWindow(wxWindow* window) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    return top && top->IsMaximized();
}

// value x scale rounded half up, limited to 1..limit (computed in double, so no remembered number
// overflows).
std::int32_t ScaledSide(std::int32_t value, double scale, std::int32_t limit) {
    // 400 at scale 1.5 gives 600.5, which truncates to 600; with a limit of 500 it gives 500.
    const double scaled = std::min(double(value) * scale + 0.5, double(limit));
    return std::int32_t(std::max(1.0, scaled));
}

}  // namespace

void NormalSizeOfWindow(bool maximised, UiSize outer, double scale, std::int32_t& width,
                        std::int32_t& height) {
    if (maximised) {
        width = height = 0;
        return;
    }
    if (outer.cx < 1 || outer.cy < 1) return;
    // 601 at scale 1.5 gives 400.67 + 0.5, kept as 401.
    width = std::int32_t(outer.cx / scale + 0.5);
    height = std::int32_t(outer.cy / scale + 0.5);
}

std::optional<UiSize> ScaledWindowSize(const UiRect& monitor, std::int32_t width, std::int32_t height,
                                       std::int32_t minWidth, std::int32_t minHeight, double scale) {
    if (width == 0 || height == 0) return std::nullopt;
    // The minimum is applied before scaling, so it is in the same unit as the remembered number:
    // 200 with a minimum of 300 at scale 2 opens at 600.
    return UiSize{ScaledSide(std::max(width, minWidth), scale, monitor.Width()),
                  ScaledSide(std::max(height, minHeight), scale, monitor.Height())};
}

double CWinPlacementHelper::GetDpiScale() const {
    const double scale = m_host ? m_host->GetDpiScale() : 1.0;
    // The division in NormalSizeOfWindow relies on this; a NaN fails the comparison too and gives
    // 1.
    return scale > 0 ? scale : 1.0;
}

void CWinPlacementHelper::GetNormalSize(wxWindow* window, std::int32_t& width, std::int32_t& height) const {
    if (!window) return;
    const wxSize outer = window->GetSize();
    NormalSizeOfWindow(IsMaximisedWindow(window), UiSize{outer.x, outer.y}, GetDpiScale(), width, height);
}

void CWinPlacementHelper::ShowScaled(wxWindow* window, std::int32_t width, std::int32_t height,
                                     std::int32_t minWidth, std::int32_t minHeight) const {
    if (!window) return;
    UiRect monitor;
    GetCentringMonitorRect(window, monitor);
    const std::optional<UiSize> size =
        ScaledWindowSize(monitor, width, height, minWidth, minHeight, GetDpiScale());
    if (!size) {
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(window)) top->Maximize(true);
        return;
    }
    CenterWindowOnMonitor(window, size->cx, size->cy);
}
