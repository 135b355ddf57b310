// Measuring text: the interface layout code measures through, so that it runs on a real device or on
// the fixed-width metrics of the tests and benchmarks alike.
#pragma once

#include <cstdint>

#include "port/win_types.h"
#include "ui/log_font.h"
#include "ui/ui_geometry.h"

class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;

    // Vertical pixels per inch of the device (in the coordinates the device is drawn in).
    virtual std::int32_t GetLogPixelsY() const = 0;
    // The system's font for user-interface text.
    virtual void GetDefaultGuiFont(LOGFONTW& font) const = 0;
    // The font that later measuring (and drawing, on a surface) uses.
    virtual void SelectFont(const LOGFONTW& font) = 0;
    // Width and height of the first n units in the selected font.
    virtual UiSize MeasureText(const WCHAR* text, std::int64_t n) = 0;
    // How many leading units of the first n fit into maxWidth pixels; never ends inside a surrogate pair.
    virtual std::int64_t FitText(const WCHAR* text, std::int64_t n, std::int32_t maxWidth) = 0;
    // Ascent of the selected font: pixels from the top of a line of text to its baseline.
    virtual std::int32_t GetAscent() = 0;
};

// Units of the character that starts at text[0] (2 for a surrogate pair), never more than n.
inline std::int64_t CharUnits(const WCHAR* text, std::int64_t n) {
    return n >= 2 && text[0] >= 0xD800 && text[0] < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000 ? 2 : 1;
}
