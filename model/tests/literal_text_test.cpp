// Literal texts: quoting, 32-bit integer and character literals, and value-detail words.
#include "model/literal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Show(const std::u16string& text) { return testing::PrintToString(text); }

}  // namespace

// Control characters with a short escape use it, others become \x with two uppercase hexadecimal
// digits, so code 31 is written \x1F. Both kinds of quote and the backslash are escaped, while
// Chinese characters pass through unchanged. Null is quoted like an empty text.
TEST(LiteralText, QuoteTextLiteral) {
    struct Case {
        const WCHAR* text;
        std::u16string quoted;
    } cases[] = {
        {u"", u"\"\""},
        {nullptr, u"\"\""},
        {u"\t\x01", u"\"\\t\\x01\""},
        {u"a\"b'c\\", u"\"a\\\"b\\'c\\\\\""},
        {u"\r\n\b\f\x1f", u"\"\\r\\n\\b\\f\\x1F\""},
        {u"中文 x", u"\"中文 x\""},
    };
    for (const Case& c : cases) {
        CWString out(u"old");
        // The returned pointer and the output string must hold the same text, with nothing left of
        // "old".
        EXPECT_EQ(std::u16string(QuoteTextLiteral(c.text, out)), c.quoted);
        EXPECT_EQ(std::u16string(out.GetText()), c.quoted);
    }
}

// ParseInt32LiteralText takes numbers and character literals alike, while IsCharLiteralText takes
// just the latter. Both run on each row, so an edit to one that shifts the other is caught.
TEST(LiteralText, Int32AndCharLiterals) {
    struct Case {
        std::u16string text;
        bool ok;
        // Decimals past the range stop at the limit, so 3000000000 gives 2147483647, while
        // hexadecimal keeps the low 32 bits, so 0x1FFFFFFFF gives -1. The escape \101 is octal: 64
        // + 1 = 65.
        std::int32_t value;
        bool isChar;
    } cases[] = {
        {u"  'a'  ", true, 97, true},
        {u"'\\n'", true, 10, true},
        {u"'ab'", false, 0, false},
        {u"'\\x41'", true, 65, true},
        {u"'\\u4E2D'", true, 0x4E2D, true},
        {u"'\\101'", true, 65, true},
        {u"''", false, 0, false},
        {u"'a", false, 0, false},
        {u"'中'", true, 0x4E2D, true},
        {u"0x10", true, 16, false},
        {u"-5", true, -5, false},
        {u" +7 ", true, 7, false},
        {u"0xFFFFFFFF", true, -1, false},
        {u"0x1FFFFFFFF", true, -1, false},
        {u"3000000000", true, 2147483647, false},
        {u"", false, 0, false},
        {u"   ", false, 0, false},
        {u"1.5", false, 0, false},
        {u"abc", false, 0, false},
    };
    for (const Case& c : cases) {
        std::int32_t value = 99;
        EXPECT_EQ(ParseInt32LiteralText(c.text.data(), c.text.size(), value), c.ok) << Show(c.text);
        EXPECT_EQ(value, c.value) << Show(c.text);
        WCHAR ch = 99;
        EXPECT_EQ(IsCharLiteralText(c.text.data(), c.text.size(), ch), c.isChar) << Show(c.text);
        // The character is cleared to 0 for anything that is not a character literal, even where
        // the integer parse succeeded, as for 0x10.
        EXPECT_EQ(ch, c.isChar ? c.value : 0) << Show(c.text);
    }
}

// Neither function may look past the count, even though the text goes on: two units of "12345"
// read as 12, and two units of 'a' lack the closing quote.
TEST(LiteralText, CountLimitsTheRange) {
    std::int32_t value = 0;
    EXPECT_TRUE(ParseInt32LiteralText(u"12345", 2, value));
    EXPECT_EQ(value, 12);
    WCHAR ch = 0;
    EXPECT_FALSE(IsCharLiteralText(u"'a'", 2, ch));
}

// A range is copied with its terminator in place up to 63 units and to the heap beyond; either way the
// copy holds exactly the range, and a literal read across the edge reads the same value.
TEST(LiteralText, TerminatedRangeOnBothSidesOfItsBuffer) {
    // 62 and 63 units still fit in place, 64 and 65 are the first that don't, and 0 and 300 cover
    // an empty range and one well past the limit.
    for (const std::size_t length : {std::size_t(0), std::size_t(1), std::size_t(62), std::size_t(63),
                                     std::size_t(64), std::size_t(65), std::size_t(300)}) {
        std::u16string text(length, u'7');
        text += u"XYZ";  // what follows the range is not part of the copy
        const CTerminatedRange copy(text.data(), text.data() + length);
        EXPECT_EQ(std::u16string(copy.GetText()), text.substr(0, length)) << length;
    }
    // 70 blanks and 4 digits make 74 units, past the in-place limit, so the number itself lies
    // beyond unit 63 and would be lost if the copy were cut there.
    const std::u16string digits = std::u16string(70, u' ') + u"0x1F";
    std::int32_t value = 0;
    EXPECT_TRUE(ParseInt32LiteralText(digits.data(), digits.size(), value));
    EXPECT_EQ(value, 31);
    // Many leading zeros must not count as a large number: the value is 42, not the 32-bit limit.
    const std::u16string zeros = std::u16string(80, u'0') + u"42";
    EXPECT_TRUE(ParseInt32LiteralText(zeros.data(), zeros.size(), value));
    EXPECT_EQ(value, 42);
}

// A word has to match exactly, so a trailing blank makes it unknown, while a number may have
// blanks around it. Numbers are accepted in hexadecimal too, but 12 and -1 fall outside the known
// types and give 0, the same result as for an empty, null or unknown text.
TEST(LiteralText, ValueDetailTypes) {
    struct Case {
        const WCHAR* text;
        int type;
    } cases[] = {
        {u"", 0},
        {nullptr, 0},
        {u"颜色", 1},
        {u"颜色支持透明", 2},
        {u"颜色支持默认", 3},
        {u"文件名", 4},
        {u"保存用文件名", 5},
        {u"字体", 6},
        {u"定宽字体", 7},
        {u"自定义", 8},
        {u"自定义整数", 9},
        {u"7", 7},
        {u" 9 ", 9},
        {u"12", 0},
        {u"-1", 0},
        {u"abc", 0},
        {u"字体 ", 0},
        {u"0x3", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseValueDetailType(c.text), c.type) << Show(c.text ? c.text : u"(null)");
}
