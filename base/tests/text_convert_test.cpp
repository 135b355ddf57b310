// Encoding conversions: byte counts, terminators, sizes of the output buffers and empty inputs.
#include "base/text_convert.h"

#include <gtest/gtest.h>

#include <string>

// An n of -1 reads up to the terminator, while a count takes that many units: 2 of "abc" gives
// "ab". Null text converts like an empty one.
TEST(TextConvert, WideToUtf8) {
    struct Case {
        const WCHAR* text;
        std::int64_t n;
        std::string bytes;
    } cases[] = {
        {u"中", -1, "\xE4\xB8\xAD"},
        {u"abc", 2, "ab"},
        {u"abc", 0, ""},
        {nullptr, -1, ""},
        {u"\xD83D\xDE00", -1, "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
        {u"a\xD800", -1, "a\xEF\xBF\xBD"},          // a lone surrogate becomes U+FFFD
    };
    for (const Case& c : cases) {
        CMMem out;
        // A length that no case expects, so a conversion that failed to set it would show up
        // below.
        std::int64_t length = -7;
        const char* bytes = ConvertWideToUtf8(c.text, c.n, out, &length);
        EXPECT_EQ(std::string(bytes), c.bytes);
        EXPECT_EQ(length, static_cast<std::int64_t>(c.bytes.size()));
        // The size counts one terminator byte after the text: "中" has length 3 and size 4. Empty
        // and null text still store that terminator, giving size 1.
        EXPECT_EQ(out.GetSize(), length + 1);
        EXPECT_EQ(reinterpret_cast<const BYTE*>(bytes), out.GetData());
    }
    CMMem out;
    EXPECT_STREQ(ConvertWideToUtf8(u"x", -1, out, nullptr), "x");
}

TEST(TextConvert, Utf8ToWide) {
    struct Case {
        const char* bytes;
        std::u16string units;
    } cases[] = {
        {"\xE4\xB8\xAD"
         "a",
         u"中a"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"", u""},
        {nullptr, u""},
        {"a\xFF", u"a\xFFFD"},
    };
    for (const Case& c : cases) {
        // Starting from other text shows that the result replaces the old content, also for empty
        // and null input.
        CWString out(u"old text");
        EXPECT_EQ(std::u16string(ConvertUtf8ToWide(c.bytes, out)), c.units);
        // GetSize counts bytes, two for each unit and two for the terminator, so "中a" gives 6.
        EXPECT_EQ(out.GetSize(), static_cast<std::int64_t>(c.units.size()) * 2 + 2);
    }
}

TEST(TextConvert, WideToAnsiCarriesItsTerminator) {
    CMMem out;
    EXPECT_STREQ(WideToAnsi(u"abc", out), "abc");
    EXPECT_EQ(out.GetSize(), 4);
    // Nothing to convert: a static empty text, the buffer kept as it was.
    for (const WCHAR* empty : {static_cast<const WCHAR*>(u""), static_cast<const WCHAR*>(nullptr)}) {
        // Here the result lies outside the buffer, whereas ConvertWideToUtf8 returns the buffer's
        // own data even for empty input.
        const char* result = WideToAnsi(empty, out);
        EXPECT_STREQ(result, "");
        EXPECT_NE(reinterpret_cast<const BYTE*>(result), out.GetData());
        EXPECT_EQ(out.GetSize(), 4);
    }
}
