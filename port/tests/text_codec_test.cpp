// UTF-8/UTF-16 conversion with surrogate pairs and broken input; stored and system paths.
#include "port/os_path.h"
#include "port/text_codec.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(TextCodec, RoundTripsAndRepairs) {
    std::u16string text = u"a中\U0001F600";
    std::string utf8 = Utf16ToUtf8(text.data(), text.size());
    EXPECT_EQ(utf8, "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16(utf8.data(), utf8.size()), text);
    const char16_t lone[] = {u'x', 0xD800, u'y'};
    EXPECT_EQ(Utf16ToUtf8(lone, 3), "x\xEF\xBF\xBDy");
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8", 2), u"\uFFFD");        // cut short
    EXPECT_EQ(Utf8ToUtf16("\xC0\x80", 2), u"\uFFFD");        // overlong
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80", 3), u"\uFFFD");    // encoded surrogate
}

TEST(TextCodec, SystemNarrowFollowsTheLocaleCharacterSet) {
    std::setlocale(LC_CTYPE, "C");  // ASCII: what it cannot hold becomes '?'
    std::string narrow;
    ASSERT_TRUE(Utf16ToSystemNarrow(u"a中", 2, narrow));
    EXPECT_EQ(narrow, "a?");
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    ASSERT_TRUE(Utf16ToSystemNarrow(u"中", 1, narrow));
    std::u16string back;
    ASSERT_TRUE(SystemNarrowToUtf16(narrow.data(), narrow.size(), back));
    EXPECT_EQ(back, u"中");
    std::setlocale(LC_CTYPE, "C");
}

TEST(OsPath, SeparatorsAndEncodingConvertBothWays) {
    EXPECT_EQ(ToOsPath(u"\\home\\用户\\a.q"), "/home/\xE7\x94\xA8\xE6\x88\xB7/a.q");
    EXPECT_EQ(ToOsPath(nullptr), "");
    EXPECT_EQ(FromOsPath("/tmp/x/y.tsq"), u"\\tmp\\x\\y.tsq");
}
