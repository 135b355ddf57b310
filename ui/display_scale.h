// Points and pixels, and the display-scale measures that dialogs and editors scale their layout by.
// Coordinates are the toolkit's logical pixels: GTK already multiplies them by a monitor's integer
// scale factor, so the resolutions here are the logical ones (96 at the normal size).
#pragma once

#include <cstdint>

class wxWindow;

inline constexpr std::int32_t kStandardDpi = 96;

// What sizes of windows are scaled by: the user-interface scale factor of the program that hosts the
// window code (the IDE's, at least 1).
class IDpiScaleHost {
public:
    virtual double GetDpiScale() = 0;

protected:
    ~IDpiScaleHost() = default;
};

// |points| x dpi / 72 + 0.5 and |pixels| x 72 / dpi + 0.5, truncated; the second is 0 for a dpi of 0.
std::int32_t PointsToPixelsAtDpi(std::int32_t points, std::int32_t dpi);
std::int32_t PixelsToPointsAtDpi(std::int32_t pixels, std::int32_t dpi);
// The same at the screen's vertical resolution, read on every call.
std::int32_t PointsToPixels(std::int32_t points);
std::int32_t PixelsToPoints(std::int32_t pixels);
std::int32_t GetScreenLogPixelsY();

// dpi / 96, at least 1.
double DpiScaleFromDpi(double dpi);
// Physical pixels of the primary monitor's current mode per logical pixel: above 1 when the system
// scales the program's coordinates.
double GetDisplayScaleFactor();
// The primary monitor's resolution / 96, at least 1.
double GetSystemDpiScale();
// The resolution of the window's monitor (the primary one for null) / 96, at least 1.
double GetWindowDpiScale(wxWindow* window);
