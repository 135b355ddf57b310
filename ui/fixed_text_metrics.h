// Text metrics with exact, predictable numbers for layout tests and benchmarks: every character is
// half the font's pixel height wide (an East Asian wide one twice that), the ascent is the pixel height
// and a line a quarter more.
#pragma once

#include "ui/text_metrics.h"

class CFixedTextMetrics : public ITextMetrics {
public:
    static constexpr std::int32_t kDefaultHeight = 12;  // pixels of a font whose height is 0

    explicit CFixedTextMetrics(std::int32_t logPixelsY = 96) : m_logPixelsY(logPixelsY) {}

    std::int32_t GetLogPixelsY() const override { return m_logPixelsY; }
    // "Fixed", 9 points at the metrics' resolution.
    void GetDefaultGuiFont(LOGFONTW& font) const override;
    void SelectFont(const LOGFONTW& font) override { m_font = font; }
    UiSize MeasureText(const WCHAR* text, std::int64_t n) override;
    std::int64_t FitText(const WCHAR* text, std::int64_t n, std::int32_t maxWidth) override;
    std::int32_t GetAscent() override { return PixelHeight(); }

    const LOGFONTW& GetSelectedFont() const { return m_font; }
    std::int32_t PixelHeight() const;
    std::int32_t CharWidth() const { return PixelHeight() / 2 > 0 ? PixelHeight() / 2 : 1; }
    // The width of the character starting at text[0].
    std::int32_t CharWidthAt(const WCHAR* text, std::int64_t n) const;
    std::int32_t LineHeight() const { return PixelHeight() + PixelHeight() / 4; }

private:
    std::int32_t m_logPixelsY;
    LOGFONTW m_font;
};
