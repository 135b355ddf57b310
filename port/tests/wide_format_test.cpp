// The wide formatter: Windows meanings of the conversions, and markers for bad arguments.
#include "port/wide_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

TEST(WideFormat, ConversionsAsTheWindowsRuntimeReadsThem) {
    const char16_t* wide = u"中文";
    EXPECT_EQ(FormatWide(u"%s|%hs|%ls|%S", wide, "narrow", wide, "n"), u"中文|narrow|中文|n");
    EXPECT_EQ(FormatWide(u"%c%c", u'中', 65), u"中A");
    EXPECT_EQ(FormatWide(u"%d %i %u", -5, 7, 4000000000u), u"-5 7 4000000000");
    EXPECT_EQ(FormatWide(u"%I64d %I64u %lld", INT64_MIN, UINT64_MAX, 5LL),
              u"-9223372036854775808 18446744073709551615 5");
    EXPECT_EQ(FormatWide(u"%d", std::int64_t(0x100000005)), u"5");  // %d reads 32 bits
    EXPECT_EQ(FormatWide(u"%hd %hhu", 70000, 257), u"4464 1");
    EXPECT_EQ(FormatWide(u"%x %X %08X %#x %o", 255, 255, 0xBEEF, 16, 8), u"ff FF 0000BEEF 0x10 10");
    EXPECT_EQ(FormatWide(u"[%5s][%-5s][%.2s]", u"ab", u"ab", u"abc"), u"[   ab][ab   ][ab]");
    EXPECT_EQ(FormatWide(u"[%*d][%-*d][%.*f]", 4, 7, 3, 1, 2, 3.14159), u"[   7][1  ][3.14]");
    EXPECT_EQ(FormatWide(u"%.15G %.8G %G %e", 0.1, 1e20, 1.5, 12345.678), u"0.1 1E+20 1.5 1.234568e+04");
    EXPECT_EQ(FormatWide(u"100%% %s", nullptr), u"100% (null)");
    EXPECT_EQ(FormatWide(u"%p", reinterpret_cast<const void*>(0x12FF7C)), u"000000000012FF7C");
}

TEST(WideFormat, NumbersIgnoreTheLocale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(FormatWide(u"%.2f", 1.5), u"1.50");
    std::setlocale(LC_ALL, "C");
}

TEST(WideFormat, BadArgumentsPrintMarkersAndNeverCrash) {
    std::u16string missing(kFormatMissingArg), wrong(kFormatWrongArg);
    EXPECT_EQ(FormatWide(u"%d and %s", 1), u"1 and " + missing);
    EXPECT_EQ(FormatWide(u"%s", 42), wrong);
    EXPECT_EQ(FormatWide(u"%d", u"text"), wrong);
    EXPECT_EQ(FormatWide(u"%f", 3), wrong);
    EXPECT_EQ(FormatWide(u"%n", 3), wrong);
    EXPECT_EQ(FormatWide(u"%*d", u"x", 3), wrong);
    EXPECT_EQ(FormatWide(u"50%"), u"50%");
    EXPECT_EQ(FormatWide(u"%q %d", 4), u"%q 4");
    std::u16string out;
    EXPECT_EQ(FormatWideAppend(out, nullptr, {}), 0u);
}

TEST(WideFormat, CountMatchesAppend) {
    const FormatArg args[] = {u"中文", 12345};
    std::u16string out = u"x";
    EXPECT_EQ(FormatWideCount(u"%s=%d", args), 8u);
    EXPECT_EQ(FormatWideAppend(out, u"%s=%d", args), 8u);
    EXPECT_EQ(out, u"x中文=12345");
}
