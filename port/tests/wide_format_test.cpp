// The wide formatter: Windows meanings of the conversions, and markers for bad arguments.
#include "port/wide_format.h"

#include "port/wide_format_sink.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

// Pins down the text that the wide formatter gives for conversions, flags, widths, size prefixes
// and arguments of the wrong kind. Most cases go through FormatWide and compare the whole result;
// others use the append, count and sink forms, which must agree on text and length. Integer
// conversions are checked twice, once plain and once with a width of 1, because the two take
// different routes through the formatter.
TEST(WideFormat, ConversionsAsTheWindowsRuntimeReadsThem) {
    const char16_t* wide = u"中文";
    EXPECT_EQ(FormatWide(u"%s|%hs|%ls|%S", wide, "narrow", wide, "n"), u"中文|narrow|中文|n");
    // The second %c gets the int 65 and prints the character with that code, A.
    EXPECT_EQ(FormatWide(u"%c%c", u'中', 65), u"中A");
    EXPECT_EQ(FormatWide(u"%d %i %u", -5, 7, 4000000000u), u"-5 7 4000000000");
    EXPECT_EQ(FormatWide(u"%I64d %I64u %lld", INT64_MIN, UINT64_MAX, 5LL),
              u"-9223372036854775808 18446744073709551615 5");
    EXPECT_EQ(FormatWide(u"%d", std::int64_t(0x100000005)), u"5");  // %d reads 32 bits
    // The size prefix cuts the value down: 70000 - 65536 = 4464 in 16 bits, and 257 - 256 = 1 in 8
    // bits.
    EXPECT_EQ(FormatWide(u"%hd %hhu", 70000, 257), u"4464 1");
    EXPECT_EQ(FormatWide(u"%x %X %08X %#x %o", 255, 255, 0xBEEF, 16, 8), u"ff FF 0000BEEF 0x10 10");
    EXPECT_EQ(FormatWide(u"[%5s][%-5s][%.2s]", u"ab", u"ab", u"abc"), u"[   ab][ab   ][ab]");
    // Each * takes its number from the arguments before the value itself: 4 is the width for 7, 3
    // the width for 1, and 2 the precision for 3.14159.
    EXPECT_EQ(FormatWide(u"[%*d][%-*d][%.*f]", 4, 7, 3, 1, 2, 3.14159), u"[   7][1  ][3.14]");
    // %G turns to the exponent form once the exponent reaches the precision: 20 is not below 8, so
    // 1e20 prints as 1E+20.
    EXPECT_EQ(FormatWide(u"%.15G %.8G %G %e", 0.1, 1e20, 1.5, 12345.678), u"0.1 1E+20 1.5 1.234568e+04");
    EXPECT_EQ(FormatWide(u"100%% %s", nullptr), u"100% (null)");
    // A pointer prints as sixteen upper-case digits, filled with zeros and without 0x.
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
    // %n would store through a pointer in C; here it prints the marker.
    EXPECT_EQ(FormatWide(u"%n", 3), wrong);
    // A text given for the * width spoils the whole conversion, so one marker stands for it and
    // nothing is printed for the 3.
    EXPECT_EQ(FormatWide(u"%*d", u"x", 3), wrong);
    EXPECT_EQ(FormatWide(u"50%"), u"50%");
    // An unknown conversion is copied as it stands and uses up no argument, so the 4 is still
    // there for %d.
    EXPECT_EQ(FormatWide(u"%q %d", 4), u"%q 4");
    std::u16string out;
    EXPECT_EQ(FormatWideAppend(out, nullptr, {}), 0u);
}

TEST(WideFormat, CountMatchesAppend) {
    const FormatArg args[] = {u"中文", 12345};
    std::u16string out = u"x";
    // Two units for the Chinese text, one for the equals sign and five for the digits make 8; the
    // x already in out is not counted below.
    EXPECT_EQ(FormatWideCount(u"%s=%d", args), 8u);
    EXPECT_EQ(FormatWideAppend(out, u"%s=%d", args), 8u);
    EXPECT_EQ(out, u"x中文=12345");
}

// Conversions without flags, width or precision are written without the C runtime; they must read as
// the runtime writes them, which a width of 1 still goes through.
TEST(WideFormat, PlainIntegersReadAsTheRuntimeWritesThem) {
    struct Case {
        const char16_t* format;
        FormatArg arg;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"%d", INT32_MIN, u"-2147483648"},
        {u"%d", std::int64_t(-1), u"-1"},
        {u"%i", 0, u"0"},
        {u"%u", -1, u"4294967295"},
        {u"%u", 0u, u"0"},
        {u"%x", 0xDEADBEEFu, u"deadbeef"},
        {u"%X", 0xDEADBEEFu, u"DEADBEEF"},
        {u"%X", std::uint64_t(0x1234567890), u"34567890"},  // 32 bits without a size
        {u"%I64X", UINT64_MAX, u"FFFFFFFFFFFFFFFF"},
        {u"%I64d", INT64_MIN, u"-9223372036854775808"},
        {u"%I64u", UINT64_MAX, u"18446744073709551615"},
        {u"%o", 8, u"10"},
        {u"%I64o", UINT64_MAX, u"1777777777777777777777"},
        {u"%hd", -70000, u"-4464"},
        {u"%hhd", 255, u"-1"},
        {u"%hx", 0x12345, u"2345"},
    };
    for (const Case& c : cases) {
        std::u16string plain, runtime;
        FormatWideAppend(plain, c.format, FormatArgs(&c.arg, 1));
        // Skipping the percent sign and putting %1 in front turns %d into %1d. A width of 1 never
        // pads, since a number has at least one digit.
        std::u16string widthOne = std::u16string(u"%1") + (c.format + 1);
        FormatWideAppend(runtime, widthOne.c_str(), FormatArgs(&c.arg, 1));
        EXPECT_EQ(plain, c.expected) << std::string(c.format,
                                                    c.format + std::char_traits<char16_t>::length(c.format));
        EXPECT_EQ(plain, runtime);
    }
}

// A sink sees the text in non-empty pieces that add up to what FormatWideAppend gives, also where a
// padding or a number is longer than the formatter's own runs.
TEST(WideFormat, SinkPiecesAddUpToTheAppendedText) {
    struct Pieces : CWideFormatSink {
        std::u16string text;
        bool emptyPiece = false;
        void Put(const char16_t* units, std::size_t n) override {
            // Once set the flag stays set, so one empty piece anywhere in the run is enough to
            // fail the case.
            emptyPiece = emptyPiece || n == 0;
            text.append(units, n);
        }
    };
    struct Case {
        const char16_t* format;
        FormatArg arg;
        std::size_t length;
    };
    const Case cases[] = {
        {u"<%100s>", u"ab", 102},
        {u"<%-70d>", 5, 72},
        {u"%.300f", 1.0, 302},
        {u"%I64X-%%-", UINT64_MAX, 19},
        {u"plain", 0, 5},
    };
    for (const Case& c : cases) {
        Pieces sink;
        std::u16string appended;
        const std::size_t count = FormatWideTo(sink, c.format, FormatArgs(&c.arg, 1));
        FormatWideAppend(appended, c.format, FormatArgs(&c.arg, 1));
        EXPECT_EQ(sink.text, appended);
        // For example, %.300f of 1.0 gives one digit, the point and 300 decimals, 302 units;
        // %I64X-%%- gives 16 digits and three more characters, 19.
        EXPECT_EQ(count, c.length);
        EXPECT_EQ(sink.text.size(), c.length);
        EXPECT_FALSE(sink.emptyPiece);
    }
    EXPECT_EQ(FormatWide(u"%.300f", 1.0).substr(0, 4), u"1.00");
    EXPECT_EQ(FormatWide(u"<%40s>", u"x"), u"<" + std::u16string(39, u' ') + u"x>");
}
