// Fixed-width text metrics: one width per character (a surrogate pair is one character), two for an
// East Asian wide one.
#include "ui/fixed_text_metrics.h"

#include "ui/east_asian_width.h"

// Computes text sizes by arithmetic from the selected font's height, with CharWidthAt as the one
// measure that MeasureText sums and FitText spends; at 96 dots per inch the 9-point font is 12
// pixels high, with 6-pixel characters and 15-pixel lines.
void CFixedTextMetrics::GetDefaultGuiFont(LOGFONTW& font) const {
    font = LOGFONTW{};
    font.lfHeight = -(9 * m_logPixelsY / 72);
    SetLogFontFace(font, u"Fixed");
}

std::int32_t CFixedTextMetrics::PixelHeight() const {
    if (m_font.lfHeight == 0) return kDefaultHeight;
    return m_font.lfHeight < 0 ? -m_font.lfHeight : m_font.lfHeight;
}

std::int32_t CFixedTextMetrics::CharWidthAt(const WCHAR* text, std::int64_t n) const {
    return IsEastAsianWide(CodePointAt(text, n)) ? 2 * CharWidth() : CharWidth();
}

UiSize CFixedTextMetrics::MeasureText(const WCHAR* text, std::int64_t n) {
    std::int32_t width = 0;
    for (std::int64_t i = 0; i < n; i += CharUnits(text + i, n - i)) width += CharWidthAt(text + i, n - i);
    return UiSize{width, LineHeight()};
}

std::int64_t CFixedTextMetrics::FitText(const WCHAR* text, std::int64_t n, std::int32_t maxWidth) {
    std::int64_t units = 0;
    for (std::int32_t width = 0; units < n;) {
        width += CharWidthAt(text + units, n - units);
        // The character that would pass the limit is left out whole: with 6-pixel characters and a
        // limit of 20, three fit (18 pixels).
        if (width > maxWidth) break;
        units += CharUnits(text + units, n - units);
    }
    return units;
}
