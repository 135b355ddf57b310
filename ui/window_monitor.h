// Windows on their monitors: the monitor a window stands on, centring a window there, and bringing
// a window to the front. The rectangle arithmetic is apart from the window calls so that it is tested
// without a display.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/ui_geometry.h"

class wxWindow;

// The whole-monitor rectangle of the monitor nearest to the window; with a null window or no monitor,
// 0, 0 and the screen's width and height.
void GetWindowMonitorRect(wxWindow* window, UiRect& out);
// The same for a rectangle in screen coordinates, without asking the display server where a window is.
void GetScreenRectMonitorRect(const UiRect& screenRect, UiRect& out);
// The monitor a window is centred on: its parent's, or its own when it has no parent.
void GetCentringMonitorRect(wxWindow* window, UiRect& out);
// Sizes the window to width by height, centred on the monitor of its parent (of itself when it has
// none), and repaints it.
void CenterWindowOnMonitor(wxWindow* window, std::int32_t width, std::int32_t height);
// Restores the window's top-level window when it is minimised, raises it above the others and
// activates it. The window manager may still refuse to hand over the keyboard focus.
void ForceForegroundWindow(wxWindow* window);

// The monitor that shares the most area with the window rectangle; when none does, the one closest to
// it; the fallback when there is no monitor.
UiRect NearestMonitorRect(const std::vector<UiRect>& monitors, const UiRect& window, const UiRect& fallback);
// A width by height rectangle centred on the monitor: left = (monitor left + monitor right - width) / 2
// and top likewise, the division truncating toward zero.
UiRect CenteredOnMonitor(const UiRect& monitor, std::int32_t width, std::int32_t height);
