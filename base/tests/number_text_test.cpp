// Number texts: the limits of the 64-bit range, saturation and hexadecimal digits.
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <string>

// Converts between numbers and wide text at the edges of the 64-bit range, and formats into fixed
// buffers. Decimal parsing clamps to the nearest limit, while hexadecimal parsing keeps the low 64
// bits.
TEST(NumberText, Int64ToText) {
    // The longest result, INT64_MIN, takes a sign and 19 digits; with the terminator that makes 21
    // units.
    WCHAR buf[21];
    EXPECT_EQ(std::u16string(Int64ToText(0, buf)), u"0");
    EXPECT_EQ(std::u16string(Int64ToText(-1, buf)), u"-1");
    EXPECT_EQ(std::u16string(Int64ToText(INT64_MAX, buf)), u"9223372036854775807");
    EXPECT_EQ(std::u16string(Int64ToText(INT64_MIN, buf)), u"-9223372036854775808");
}

// Leading blanks are skipped and parsing stops at the first unit that is no digit.
// 18446744073709551615 would wrap to -1 in 64 bits, so it guards against clamping too late.
TEST(NumberText, TextToInt64Saturates) {
    struct Case {
        const char16_t* text;
        std::int64_t value;
    } cases[] = {
        {u"  -42x", -42},
        {u"99999999999999999999", INT64_MAX},
        {u"-99999999999999999999", INT64_MIN},
        {u"9223372036854775808", INT64_MAX},
        {u"-9223372036854775808", INT64_MIN},
        {u"18446744073709551615", INT64_MAX},
        {u"-", 0},
        {u"+12", 12},
        {u"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TextToInt64(c.text), c.value) << std::u16string(c.text).size();
    EXPECT_EQ(TextToInt64(nullptr), 0);
}

TEST(NumberText, Hexadecimal) {
    EXPECT_EQ(HexTextToUInt64(u"ff"), 255u);
    EXPECT_EQ(HexTextToUInt64(u"FF"), 255u);
    EXPECT_EQ(HexTextToUInt64(u"g1"), 0u);
    EXPECT_EQ(HexTextToUInt64(u"0x1F"), 0u);
    // Of 17 digits the first is shifted out.
    EXPECT_EQ(HexTextToUInt64(u"1234567890ABCDEF1"), 0x234567890ABCDEF1u);
    EXPECT_FALSE(IsHexDigitsText(u""));
    EXPECT_TRUE(IsHexDigitsText(u"09afAF"));
    EXPECT_FALSE(IsHexDigitsText(u"12g"));
}

TEST(NumberText, FormatTextToCutsToTheBuffer) {
    WCHAR buf[6];
    EXPECT_EQ(FormatTextTo(buf, 6, u"%d-%s", 12, u"ab"), 5);
    EXPECT_EQ(std::u16string(buf), u"12-ab");
    // The result counts the units stored, 3 plus a terminator in 4, and not the 5 the full text
    // needs.
    EXPECT_EQ(FormatTextTo(buf, 4, u"%d-%s", 12, u"ab"), 3);
    EXPECT_EQ(std::u16string(buf), u"12-");
}
