// Measuring editor text: each character's advance is asked of the device once per font and kept, so
// widths, fits and hit-tests are sums of kept advances and layout, hit-testing and drawing agree to the
// pixel. Control characters measure as blanks; a surrogate pair is one character of two units.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ui/log_font.h"
#include "ui/text_metrics.h"

class CCharAdvanceCache {
public:
    explicit CCharAdvanceCache(ITextMetrics& device) : m_device(device) {}

    // The font later advances are taken in; the device measures in it when a character is new.
    void SelectFont(const LOGFONTW& font);
    // The advance of the character at text (of at most n units); *units gets its units (1 or 2).
    std::int32_t Advance(const WCHAR* text, std::int64_t n, std::int64_t* units);
    ITextMetrics& GetDevice() { return m_device; }

private:
    struct FontTable {
        LOGFONTW font;
        std::vector<std::int32_t> bmp;  // -1 until measured
        std::unordered_map<std::uint32_t, std::int32_t> pairs;
    };
    std::int32_t MeasureOne(const WCHAR* units, std::int64_t n);

    ITextMetrics& m_device;
    std::vector<std::unique_ptr<FontTable>> m_tables;
    FontTable* m_current = nullptr;
};

// Width of the first count units; 0 for count 0 or less.
std::int32_t MeasureTextWidth(CCharAdvanceCache& measure, const WCHAR* text, std::int64_t count);
// Leading units whose width stays within maxWidth; 0 when count or maxWidth is 0 or less.
std::int64_t FitChars(CCharAdvanceCache& measure, const WCHAR* text, std::int64_t count, std::int32_t maxWidth);
// The character boundary nearest to x: the units that fit, one character more when x reaches half of
// the next character's width; 0 for x of 0 or less.
std::int64_t CharIndexAtX(CCharAdvanceCache& measure, const WCHAR* text, std::int64_t count, std::int32_t x);
