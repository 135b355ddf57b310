/*
 * Looks up character widths in the current font's table and asks the device only on a miss.
 * SelectFont picks or builds that table, Advance reads and fills it, and the free functions walk a
 * text by adding each advance and stepping by the units it reports. Without a prior SelectFont,
 * Advance falls back to a default LOGFONTW.
 */
#include "editor/view/char_advance_cache.h"

void CCharAdvanceCache::SelectFont(const LOGFONTW& font) {
    if (m_current && m_current->font == font) return;
    for (const auto& table : m_tables) {
        if (table->font == font) {
            m_current = table.get();
            return;
        }
    }
    auto table = std::make_unique<FontTable>();
    table->font = font;
    table->bmp.assign(0x10000, -1);
    // The pointer survives the move and later growth of m_tables, since the vector holds
    // unique_ptrs.
    m_current = table.get();
    m_tables.push_back(std::move(table));
}

std::int32_t CCharAdvanceCache::MeasureOne(const WCHAR* units, std::int64_t n) {
    // Needed before each measurement, because switching tables does not touch the device.
    m_device.SelectFont(m_current->font);
    return m_device.MeasureText(units, n).cx;
}

std::int32_t CCharAdvanceCache::Advance(const WCHAR* text, std::int64_t n, std::int64_t* units) {
    if (!m_current) SelectFont(LOGFONTW{});
    const std::int64_t count = CharUnits(text, n);
    if (units) *units = count;
    if (count == 2) {
        // The first unit fills the upper 16 bits: D83D DE00 becomes 0xD83DDE00.
        const std::uint32_t key = (std::uint32_t(text[0]) << 16) | text[1];
        auto it = m_current->pairs.find(key);
        if (it != m_current->pairs.end()) return it->second;
        const std::int32_t width = MeasureOne(text, 2);
        m_current->pairs.emplace(key, width);
        return width;
    }
    const WCHAR c = text[0] < 32 ? u' ' : text[0];
    std::int32_t& width = m_current->bmp[c];
    // Writing through the reference stores the width in the table.
    if (width < 0) width = MeasureOne(&c, 1);
    return width;
}

std::int32_t MeasureTextWidth(CCharAdvanceCache& measure, const WCHAR* text, std::int64_t count) {
    std::int32_t width = 0;
    for (std::int64_t i = 0, units = 0; i < count; i += units) width += measure.Advance(text + i, count - i, &units);
    return width;
}

std::int64_t FitChars(CCharAdvanceCache& measure, const WCHAR* text, std::int64_t count, std::int32_t maxWidth) {
    if (count <= 0 || maxWidth <= 0) return 0;
    std::int64_t width = 0, i = 0;
    while (i < count) {
        std::int64_t units = 0;
        width += measure.Advance(text + i, count - i, &units);
        // Leaves before i moves: with advances of 8 and maxWidth 20, the third makes 24, so 2 is
        // returned.
        if (width > maxWidth) break;
        i += units;
    }
    return i;
}

std::int64_t CharIndexAtX(CCharAdvanceCache& measure, const WCHAR* text, std::int64_t count, std::int32_t x) {
    if (x <= 0 || count <= 0) return 0;
    std::int64_t left = 0, i = 0;
    while (i < count) {
        std::int64_t units = 0;
        const std::int32_t advance = measure.Advance(text + i, count - i, &units);
        // With advances of 8, x = 12 lies halfway into the second character and gives 2; x = 11
        // gives 1.
        if (left + advance > x) return 2 * (x - left) >= advance ? i + units : i;
        left += advance;
        i += units;
    }
    return count;
}
