// Scrolling the HTML view: positions in units of 40 pixels on each axis.
#pragma once

#include <algorithm>
#include <cstdint>

inline constexpr std::int32_t kHtmlScrollUnit = 40;

// The largest position that shows content of the extent in a client of the given size: 0 when it
// fits, else (extent - client) / 40 + 1.
inline std::int32_t HtmlScrollMaximum(std::int64_t extent, std::int32_t client) {
    return extent > client ? std::int32_t((extent - client) / kHtmlScrollUnit + 1) : 0;
}

// A page is half the visible extent, at least one unit.
inline std::int32_t HtmlScrollPage(std::int32_t client) {
    return std::max(1, client / (2 * kHtmlScrollUnit));
}

// The position a mouse wheel turn leads to: delta in 120ths of a notch, lines per notch; never
// above the top.
inline std::int32_t HtmlWheelTarget(std::int32_t position, std::int32_t delta, std::int32_t lines) {
    return std::max(0, position - delta * lines / 120);
}

struct CHTMLScrollAxis {
    std::int32_t position = 0;
    std::int32_t maximum = 0;

    std::int32_t Clamp(std::int32_t target) const { return std::clamp(target, 0, maximum); }
};
