// Dialog sizes that survive resolution changes: a dialog remembers its size divided by the host's
// scale factor (two numbers its owner keeps in the history settings) and opens at that size times the
// scale, at least its minimum, centred on its monitor. The arithmetic is apart from the window calls.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/ui_geometry.h"

class wxWindow;
class IDpiScaleHost;

class CWinPlacementHelper {
public:
    // Without a host the scale factor is 1.
    explicit CWinPlacementHelper(IDpiScaleHost* host = nullptr) : m_host(host) {}
    void SetHost(IDpiScaleHost* host) { m_host = host; }
    double GetDpiScale() const;

    // The size to remember: 0 by 0 for a maximised window; width and height stay as they are when the
    // window's width or height is below 1; else its outer size divided by the scale, rounded.
    void GetNormalSize(wxWindow* window, std::int32_t& width, std::int32_t& height) const;
    // A width or height of 0 maximises the window; otherwise it is sized to the larger of each value
    // and its minimum times the scale (no larger than its monitor) and centred on its monitor. Showing
    // it stays with the caller (a dialog shows itself when it runs).
    void ShowScaled(wxWindow* window, std::int32_t width, std::int32_t height, std::int32_t minWidth,
                    std::int32_t minHeight) const;

private:
    IDpiScaleHost* m_host;
};

// GetNormalSize's arithmetic on a window's state and outer size (scale above 0).
void NormalSizeOfWindow(bool maximised, UiSize outer, double scale, std::int32_t& width,
                        std::int32_t& height);
// ShowScaled's size: none (maximise) when width or height is 0; else max(value, minimum) x scale + 0.5
// truncated, each side limited to the monitor's and at least 1.
std::optional<UiSize> ScaledWindowSize(const UiRect& monitor, std::int32_t width, std::int32_t height,
                                       std::int32_t minWidth, std::int32_t minHeight, double scale);
