// Fixed-width text metrics: one width per character (a surrogate pair is one character).
#include "ui/fixed_text_metrics.h"

void CFixedTextMetrics::GetDefaultGuiFont(LOGFONTW& font) const {
    font = LOGFONTW{};
    font.lfHeight = -(9 * m_logPixelsY / 72);
    SetLogFontFace(font, u"Fixed");
}

std::int32_t CFixedTextMetrics::PixelHeight() const {
    if (m_font.lfHeight == 0) return kDefaultHeight;
    return m_font.lfHeight < 0 ? -m_font.lfHeight : m_font.lfHeight;
}

UiSize CFixedTextMetrics::MeasureText(const WCHAR* text, std::int64_t n) {
    std::int32_t chars = 0;
    for (std::int64_t i = 0; i < n; i += CharUnits(text + i, n - i)) ++chars;
    return UiSize{chars * CharWidth(), LineHeight()};
}

std::int64_t CFixedTextMetrics::FitText(const WCHAR* text, std::int64_t n, std::int32_t maxWidth) {
    std::int64_t units = 0;
    for (std::int32_t width = CharWidth(); units < n && width <= maxWidth; width += CharWidth())
        units += CharUnits(text + units, n - units);
    return units;
}
