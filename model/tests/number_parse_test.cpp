// Number texts: which texts are integers and reals, their values at the limits, comma lists, and
// hexadecimal digit texts with widths and short buffers.
#include "model/number_parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string Show(const WCHAR* text) {
    return testing::PrintToString(std::u16string(text ? text : u"(null)"));
}

// The list is a block of packed 32-bit integers and its size is in bytes, so dividing by 4 gives
// the number of entries.
std::vector<std::int32_t> Entries(const CMMem& list) {
    const auto* first = reinterpret_cast<const std::int32_t*>(list.GetBlock());
    return std::vector<std::int32_t>(first, first + list.GetSize() / 4);
}

}  // namespace

// Neither test trims blanks, and full-width digits are refused. A sign is allowed before decimal
// digits but not before 0x, and 0x needs at least one digit after it.
TEST(NumberParse, DigitAndIntegerTexts) {
    struct Case {
        const WCHAR* text;
        bool digits;
        bool integer;
    } cases[] = {
        {u"0", true, true},     {u"0123", true, true},      {u"-0", false, true},    {u"+7", false, true},
        {u"0X1f", false, true}, {u"0xABCdef", false, true}, {u"0x", false, false},   {u"x1", false, false},
        {u"+", false, false},   {u"-", false, false},       {u"", false, false},     {nullptr, false, false},
        {u"1 ", false, false},  {u" 1", false, false},      {u"+0x1", false, false}, {u"1.0", false, false},
        {u"１", false, false},  {u"0x1g", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDigitsText(c.text), c.digits) << Show(c.text);
        EXPECT_EQ(IsIntegerText(c.text), c.integer) << Show(c.text);
    }
}

TEST(NumberParse, IntegerValues) {
    struct Case {
        const WCHAR* text;
        bool ok;
        // Decimals are held to the 32-bit range, but hexadecimal is not: 0xFFFFFFFF gives
        // 4294967295 here, which is why this field has 64 bits.
        std::int64_t value32;  // ParseIntegerText
        // Decimals stop at the 64-bit limits, while hexadecimal keeps the low 64 bits: of the 17
        // digits in 0x123456789ABCDEF01 the leading 1 is dropped.
        std::int64_t value64;  // ParseInt64Text
        int hex;
    } cases[] = {
        {u"-0", true, 0, 0, 0},
        {u"2147483647", true, 2147483647, 2147483647, 0},
        {u"2147483648", true, 2147483647, 2147483648LL, 0},
        {u"-2147483649", true, -2147483647 - 1, -2147483649LL, 0},
        {u"99999999999999999999", true, 2147483647, INT64_MAX, 0},
        {u"-99999999999999999999", true, -2147483647 - 1, INT64_MIN, 0},
        {u"0xFFFFFFFF", true, 0xFFFFFFFFLL, 0xFFFFFFFFLL, 1},
        {u"0xffffffffffffffff", true, -1, -1, 1},
        {u"0x123456789ABCDEF01", true, 0x23456789ABCDEF01LL, 0x23456789ABCDEF01LL, 1},
        {u"12a", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::int64_t v = 77;
        EXPECT_EQ(ParseIntegerText(c.text, v), c.ok) << Show(c.text);
        EXPECT_EQ(v, c.value32) << Show(c.text);
        int hex = 77;
        // The value still holds the result of the call above, so rows where the two differ show
        // that this call writes its own.
        EXPECT_EQ(ParseInt64Text(c.text, v, &hex), c.ok) << Show(c.text);
        EXPECT_EQ(v, c.value64) << Show(c.text);
        EXPECT_EQ(hex, c.hex) << Show(c.text);
    }
}

// Values past 64 bits are refused instead of saturated or cut; everything within reads as ParseInt64Text does.
TEST(NumberParse, ExactInt64Values) {
    // The limit is on the value, not on the number of digits, so long runs of leading zeros pass
    // in both bases. 9223372036854775808 is refused while the same digits with a minus sign are
    // accepted, because the negative range reaches one further.
    struct Case {
        const WCHAR* text;
        bool ok;
        std::int64_t value;
    } cases[] = {
        {u"0", true, 0},
        {u"-0", true, 0},
        {u"+7", true, 7},
        {u"3000000000", true, 3000000000LL},
        {u"9223372036854775807", true, INT64_MAX},
        {u"9223372036854775808", false, 0},
        {u"-9223372036854775808", true, INT64_MIN},
        {u"-9223372036854775809", false, 0},
        {u"00000000000000000000000012", true, 12},
        {u"99999999999999999999", false, 0},
        {u"0xffffffffffffffff", true, -1},
        {u"0x0000000000000000FF", true, 255},
        {u"0x123456789ABCDEF01", false, 0},
        {u"12a", false, 0},
        {u"", false, 0},
        {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        // A refused text must set 0 over the starting 77.
        std::int64_t v = 77;
        EXPECT_EQ(ParseExactInt64Text(c.text, v), c.ok) << Show(c.text);
        EXPECT_EQ(v, c.value) << Show(c.text);
    }
}

// A digit is required before the point but not after it, and an exponent needs at least one digit,
// so "1." is 1 while "1e" and "1e+" fail. Blanks are not trimmed here, unlike in
// ParseDoubleLiteralText. Failure sets 0.
TEST(NumberParse, DoubleTexts) {
    struct Case {
        const WCHAR* text;
        bool ok;
        double value;
    } cases[] = {
        {u"1.", true, 1.0},    {u"-2.5E+3", true, -2500.0}, {u"+0.25", true, 0.25}, {u"7", true, 7.0},
        {u"1e-2", true, 0.01}, {u".5", false, 0},           {u"1e", false, 0},      {u"1e+", false, 0},
        {u"1.2.3", false, 0},  {u"1.5x", false, 0},         {u"-", false, 0},       {u"", false, 0},
        {u"1e5 ", false, 0},   {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        double v = 99;
        EXPECT_EQ(ParseDoubleText(c.text, v), c.ok) << Show(c.text);
        EXPECT_DOUBLE_EQ(v, c.value) << Show(c.text);
    }
}

// Each comma separates two entries and a blank place counts as 0, so "5," has two entries and ","
// gives two zeros. An empty or null text has none. A part that is no number becomes 0 and does not
// end the list, and a part that is too large stops at the 32-bit limit.
TEST(NumberParse, IntLists) {
    struct Case {
        const WCHAR* text;
        std::vector<std::int32_t> entries;
    } cases[] = {
        {u"1, 2,,3", {1, 2, 0, 3}},
        {u"5,", {5, 0}},
        {u",", {0, 0}},
        {u"", {}},
        {nullptr, {}},
        {u" -4 ", {-4}},
        {u"x,9", {0, 9}},
        {u"99999999999", {2147483647}},
    };
    for (const Case& c : cases) {
        CMMem list;
        // These 4 bytes are as long as one entry, so a parser that appended to the list and did
        // not replace it would return one entry too many.
        list.Append("junk", 4);
        EXPECT_EQ(ParseIntListText(c.text, list), static_cast<std::int64_t>(c.entries.size()))
            << Show(c.text);
        EXPECT_EQ(Entries(list), c.entries) << Show(c.text);
    }
}

// The width is a minimum that adds leading zeros and never cuts digits: 0xABC at width 2 stays
// ABC. It is itself limited to the full size of the number, 16 digits here and 8 for the 32-bit
// form. Zero is the exception and gives a single 0 even at width 4.
TEST(NumberParse, HexDigitTexts) {
    // Sixteen digits and the terminator.
    WCHAR buf[17];
    EXPECT_EQ(std::u16string(FormatHex64Text(0x1F, 4, buf, 17)), u"001F");
    EXPECT_EQ(std::u16string(FormatHex64Text(0x1F, 0, buf, 17)), u"1F");
    EXPECT_EQ(std::u16string(FormatHex64Text(0xABC, 2, buf, 17)), u"ABC");
    EXPECT_EQ(std::u16string(FormatHex64Text(0x5, 40, buf, 17)), u"0000000000000005");
    EXPECT_EQ(std::u16string(FormatHex64Text(~0ULL, 0, buf, 17)), u"FFFFFFFFFFFFFFFF");
    EXPECT_EQ(std::u16string(FormatHex64Text(0, 4, buf, 17)), u"0");
    EXPECT_EQ(std::u16string(FormatHex32Digits(0xBEEF, 6, buf, 9)), u"00BEEF");
    EXPECT_EQ(std::u16string(FormatHex32Digits(0x7, 12, buf, 9)), u"00000007");
    // The 16-bit and 8-bit forms drop higher bits first and add no leading zeros: 0x12345 keeps
    // 2345, and 0x10000 keeps nothing and gives 0.
    EXPECT_EQ(std::u16string(FormatHex16Digits(0x12345, buf)), u"2345");
    EXPECT_EQ(std::u16string(FormatHex16Digits(0x10000, buf)), u"0");
    EXPECT_EQ(std::u16string(FormatHex8Digits(0x1AB, buf)), u"AB");
    EXPECT_EQ(std::u16string(FormatHex8Digits(0x0F, buf)), u"F");
}

// The buffer must have room for the longest result, whatever the value needs: 001F would take 5
// units, yet 16 are refused for the 64-bit form and 8 for the 32-bit form. A refusal returns a
// pointer to an empty text, not null, so it can be read directly.
TEST(NumberParse, HexDigitTextsRefuseShortBuffers) {
    WCHAR buf[17] = {u'x', 0};
    EXPECT_EQ(*FormatHex64Text(0x1F, 4, buf, 16), 0);
    EXPECT_EQ(*FormatHex32Digits(0x1F, 4, buf, 8), 0);
    // A refusal leaves the caller's buffer as it was, so the empty text returned doesn't lie in
    // it.
    EXPECT_EQ(buf[0], u'x');
    EXPECT_EQ(*FormatHex64Text(0x1F, 4, nullptr, 17), 0);
}
