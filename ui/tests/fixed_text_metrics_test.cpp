// The fixed-width metrics of layout tests: East Asian wide characters take two cells, a surrogate pair
// is one character, and fitting never splits a character.
#include "ui/fixed_text_metrics.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/east_asian_width.h"

namespace {

CFixedTextMetrics MetricsOfHeight(std::int32_t pixels) {
    CFixedTextMetrics metrics;
    LOGFONTW font{};
    font.lfHeight = -pixels;
    metrics.SelectFont(font);
    return metrics;
}

}  // namespace

TEST(FixedTextMetrics, WideCharactersTakeTwoCells) {
    CFixedTextMetrics metrics = MetricsOfHeight(16);
    const struct {
        std::u16string text;
        std::int32_t width;
    } rows[] = {
        {u"ab", 16},
        {u"如果", 32},
        {u"a中", 24},
        {u"\U00020000", 16},        // a wide ideograph beyond the basic plane: one character, two cells
        {u"\U0001D400", 8},         // a narrow one beyond it
        {std::u16string(1, char16_t(0xD800)), 8},  // a lone surrogate
        {u"\uFF21\uFF61", 24},      // full-width A is wide, half-width katakana is not
        {u"\uAC00\u3042", 32},      // hangul and kana
        {u"", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(metrics.MeasureText(row.text.c_str(), std::int64_t(row.text.size())).cx, row.width)
            << "row of " << row.text.size() << " units, width " << row.width;
}

TEST(FixedTextMetrics, FitStopsBeforeACharacterThatCrossesTheEdge) {
    CFixedTextMetrics metrics = MetricsOfHeight(16);
    const std::u16string text = u"a中\U00020000b";
    const struct {
        std::int32_t maxWidth;
        std::int64_t units;
    } rows[] = {{7, 0}, {8, 1}, {23, 1}, {24, 2}, {39, 2}, {40, 4}, {48, 5}, {1000, 5}};
    for (const auto& row : rows)
        EXPECT_EQ(metrics.FitText(text.c_str(), std::int64_t(text.size()), row.maxWidth), row.units)
            << "width " << row.maxWidth;
}

TEST(FixedTextMetrics, WideRangeEdges) {
    const struct {
        std::uint32_t codePoint;
        bool wide;
    } rows[] = {{0x10FF, false}, {0x1100, true}, {0x115F, true},  {0x1160, false}, {0x2E7F, false},
                {0x2E80, true},  {0x303F, false}, {0x4E00, true}, {0x9FFF, true},  {0xFF00, true},
                {0xFF60, true},  {0xFF61, false}, {0x20000, true}, {0x3FFFD, true}, {0x3FFFE, false},
                {0x41, false},   {0, false}};
    for (const auto& row : rows) EXPECT_EQ(IsEastAsianWide(row.codePoint), row.wide) << std::hex << row.codePoint;
}
