// The wide runtime calls: ASCII-only case folding, saturating and locale-independent number reading.
#include "port/wide_crt.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>

// Checks a handful of wide-string calls on char16_t text against fixed answers: length,
// comparison, searching, and reading numbers from the front of a string. The integer cases run one
// table through both the 64-bit and the 32-bit reader, so a text too large for one but not the
// other shows that they clamp separately. The real-number case changes the process-wide numeric
// locale and sets it to "C" at the end.
TEST(WideCrt, CompareAndSearch) {
    EXPECT_EQ(wcslen(u"中文ab"), 4u);
    EXPECT_LT(wcscmp(u"ab", u"abc"), 0);
    EXPECT_EQ(wcsncmp(u"abX", u"abY", 2), 0);
    EXPECT_EQ(wcschr(u"abc", u'c') - u"abc", 2);
    EXPECT_EQ(wcschr(u"abc", u'z'), nullptr);
    const char16_t* s = u"a.b.c";
    EXPECT_EQ(wcsrchr(s, u'.'), s + 3);
    EXPECT_EQ(wcsstr(s, u"b.c"), s + 2);
}

TEST(WideCrt, CaseInsensitiveComparisonFoldsAsciiToLower) {
    EXPECT_EQ(_wcsicmp(u"Name", u"nAME"), 0);
    // '_' (95) lies between 'Z' (90) and 'a' (97): folding to lower case puts it before letters.
    EXPECT_LT(_wcsicmp(u"_", u"A"), 0);
    EXPECT_NE(_wcsicmp(u"Ä", u"ä"), 0);  // non-ASCII is not folded
    EXPECT_EQ(_wcsnicmp(u"ABcd", u"abXY", 2), 0);
}

TEST(WideCrt, IntegerReadingSaturates) {
    struct Case {
        const char16_t* text;
        std::int64_t i64;
        int i32;
    } cases[] = {
        {u"  -42x", -42, -42},
        {u"+7", 7, 7},
        {u"-", 0, 0},
        {u"abc", 0, 0},
        {u"2147483648", 2147483648LL, std::numeric_limits<int>::max()},
        {u"-2147483649", -2147483649LL, std::numeric_limits<int>::min()},
        {u"99999999999999999999", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<int>::max()},
        {u"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<int>::min()},
        {u"-9223372036854775809", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        // Both readers get the same text: 2147483648 fits 64 bits and comes back whole, while the
        // 32-bit reader stops at its maximum, 2147483647.
        EXPECT_EQ(_wtoi64(c.text), c.i64);
        EXPECT_EQ(_wtoi(c.text), c.i32);
    }
}

TEST(WideCrt, RealReadingIgnoresTheLocale) {
    // When the locale is not installed, setlocale changes nothing and the expectations below still
    // hold.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a decimal-comma locale, when installed
    EXPECT_DOUBLE_EQ(_wtof(u" 1.5e3xyz"), 1500.0);
    EXPECT_DOUBLE_EQ(_wtof(u"-0.25"), -0.25);
    // A reader that followed the German locale would take the comma as the decimal point and give
    // 1.5; here reading stops at it.
    EXPECT_DOUBLE_EQ(_wtof(u"1,5"), 1.0);
    EXPECT_DOUBLE_EQ(_wtof(u"x"), 0.0);
    std::setlocale(LC_NUMERIC, "C");
}
