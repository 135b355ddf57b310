// UTF-8/UTF-16 conversion with surrogate pairs and broken input; stored and system paths.
#include "port/os_path.h"
#include "port/text_codec.h"

#include <gtest/gtest.h>

#include <clocale>
#include <iterator>
#include <random>
#include <string>

TEST(TextCodec, RoundTripsAndRepairs) {
    std::u16string text = u"a中\U0001F600";
    std::string utf8 = Utf16ToUtf8(text.data(), text.size());
    EXPECT_EQ(utf8, "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16(utf8.data(), utf8.size()), text);
    const char16_t lone[] = {u'x', 0xD800, u'y'};
    // A surrogate without its partner becomes U+FFFD, the bytes EF BF BD, and the units around it
    // are kept.
    EXPECT_EQ(Utf16ToUtf8(lone, 3), "x\xEF\xBF\xBDy");
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8", 2), u"\uFFFD");        // cut short
    EXPECT_EQ(Utf8ToUtf16("\xC0\x80", 2), u"\uFFFD");        // overlong
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80", 3), u"\uFFFD");    // encoded surrogate
}

TEST(TextCodec, BrokenUtf8BecomesOneReplacementPerSequence) {
    // A lead byte and the continuation bytes after it give one replacement together, while FF and
    // FE start nothing and give one each. The x after E4 B8 must survive. The literal with FE is
    // split because a hex escape would otherwise take in the letters a and b.
    const struct {
        const char* bytes;
        std::u16string text;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},                      // a continuation byte alone
        {"\xFF\xFE" "ab", u"\uFFFD\uFFFDab"},          // bytes that start nothing
        {"\xF4\x90\x80\x80", u"\uFFFD"},               // beyond U+10FFFF
        {"\xE4\xB8x", u"\uFFFDx"},                     // cut short before an ASCII byte
        {"\xF0\x9F\x98\x80!", u"\U0001F600!"},         // four bytes make a pair
    };
    for (const auto& c : cases) {
        const std::size_t n = std::char_traits<char>::length(c.bytes);
        EXPECT_EQ(Utf8ToUtf16(c.bytes, n), c.text) << c.bytes;
    }
}

TEST(TextCodec, AppendingKeepsWhatIsThereAndCountsLoneSurrogates) {
    // Two units are alone: DC00 has no high surrogate before it, and D800 ends the text. D83D DE00
    // is a proper pair, so the count is 2.
    const char16_t text[] = {u'a', 0xDC00, u'\u00E9', 0xD83D, 0xDE00, 0xD800};
    const std::string expected = "kept:a\xEF\xBF\xBD\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD";
    std::string out = "kept:";
    EXPECT_EQ(AppendUtf16AsUtf8(out, text, 6), 2u);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(AppendUtf16AsUtf8(out, text, 0), 0u);
    EXPECT_EQ(out, expected);
}

TEST(TextCodec, RandomValidTextRoundTrips) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(82);
    // The samples sit on both sides of the points where UTF-8 grows by a byte: 7F and 80, 7FF and
    // 800, FFFF and 10000. Surrogates are left out, since they would come back as U+FFFD.
    const char32_t samples[] = {u'a', u'~', 0x7F, 0x80, 0x7FF, 0x800, 0x4E2D, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
    for (int round = 0; round < 200; ++round) {
        std::u16string text;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            const char32_t cp = samples[random() % std::size(samples)];
            if (cp >= 0x10000) {
                // Worked for 1F600: less 10000 it is F600, whose upper bits give 3D and lower ten
                // bits 200, so the pair is D83D DE00.
                text += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                text += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                text += static_cast<char16_t>(cp);
            }
        }
        const std::string utf8 = Utf16ToUtf8(text.data(), text.size());
        EXPECT_EQ(Utf8ToUtf16(utf8.data(), utf8.size()), text);
    }
}

TEST(TextCodec, SystemNarrowFollowsTheLocaleCharacterSet) {
    std::setlocale(LC_CTYPE, "C");  // ASCII: what it cannot hold becomes '?'
    std::string narrow;
    // Losing a character still counts as success; the caller sees it only in the text.
    ASSERT_TRUE(Utf16ToSystemNarrow(u"a中", 2, narrow));
    EXPECT_EQ(narrow, "a?");
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // The output is replaced, not appended to: "a?" from the call before must be gone for the
    // round trip to match.
    ASSERT_TRUE(Utf16ToSystemNarrow(u"中", 1, narrow));
    std::u16string back;
    ASSERT_TRUE(SystemNarrowToUtf16(narrow.data(), narrow.size(), back));
    EXPECT_EQ(back, u"中");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_CTYPE, "C");
}

TEST(OsPath, SeparatorsAndEncodingConvertBothWays) {
    EXPECT_EQ(ToOsPath(u"\\home\\用户\\a.q"), "/home/\xE7\x94\xA8\xE6\x88\xB7/a.q");
    // A null path gives an empty one.
    EXPECT_EQ(ToOsPath(nullptr), "");
    EXPECT_EQ(FromOsPath("/tmp/x/y.tsq"), u"\\tmp\\x\\y.tsq");
}
