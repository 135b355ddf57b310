// Escape sequences: reading each escape form, the output of every escaper, and round trips back through
// the reader.
#include "base/text_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/wstring.h"

using namespace std::literals;

namespace {

using Escaper = const WCHAR* (*)(const WCHAR*, const WCHAR*, CMMem&);

// The returned string is a copy made before buf goes out of scope. It is copied up to the first
// zero unit, so a zero in the input has to come out as an escape or the result would be cut short.
std::u16string Escape(Escaper escaper, std::u16string_view text) {
    CMMem buf;
    return escaper(text.data(), text.data() + text.size(), buf);
}

// Reads text back unit by unit with ParseEscapedChar.
std::u16string Unescape(std::u16string_view text) {
    std::u16string units;
    const WCHAR* end = text.data() + text.size();
    // The loop ends only because ParseEscapedChar moves on by at least one unit in a range that is
    // not empty. For "\q" it yields the backslash alone, and the next round reads the q as a plain
    // unit.
    for (const WCHAR* p = text.data(); p < end;) {
        WCHAR unit = 0;
        p = ParseEscapedChar(p, end, unit);
        units += unit;
    }
    return units;
}

}  // namespace

TEST(TextEscape, ParseEscapedChar) {
    struct Case {
        std::u16string_view text;
        int unit;
        std::int64_t consumed;
    } cases[] = {
        {u"\\x41"sv, 65, 4},  {u"\\x414"sv, 0x41, 4},    {u"\\x"sv, u'x', 2},        {u"\\xg"sv, u'x', 2},
        {u"\\101"sv, 65, 4},  {u"\\1017"sv, 65, 4},      {u"\\0"sv, 0, 2},           {u"\\q"sv, u'\\', 1},
        {u"\\8"sv, u'\\', 1}, {u"\\u4E2D"sv, 0x4E2D, 6}, {u"\\u4e2d5"sv, 0x4E2D, 6}, {u"\\u"sv, u'u', 2},
        {u"\\n"sv, 10, 2},    {u"\\t"sv, 9, 2},          {u"\\b"sv, 8, 2},           {u"\\f"sv, 12, 2},
        {u"\\r"sv, 13, 2},    {u"\\\""sv, 34, 2},        {u"\\'"sv, 39, 2},          {u"\\\\"sv, 92, 2},
        {u"\\"sv, u'\\', 1},  {u"ab"sv, u'a', 1},        {u"中"sv, u'中', 1},
    };
    for (const Case& c : cases) {
        // Preset to a unit that no case yields, so the zero read from "\0" must really have been
        // written.
        WCHAR unit = 0xFFFF;
        const WCHAR* after = ParseEscapedChar(c.text.data(), c.text.data() + c.text.size(), unit);
        EXPECT_EQ(unit, c.unit) << testing::PrintToString(std::u16string(c.text));
        EXPECT_EQ(after - c.text.data(), c.consumed) << testing::PrintToString(std::u16string(c.text));
    }
}

// The end pointer is the limit, not the terminator: each range here is followed by more digits
// that would change the result if they were read.
TEST(TextEscape, ParseEscapedCharStopsAtTheRangeEnd) {
    const WCHAR* text = u"\\x41\\1015";
    WCHAR unit = 0xFFFF;
    EXPECT_EQ(ParseEscapedChar(text, text + 3, unit), text + 3);  // "\x4"
    EXPECT_EQ(unit, 4);
    EXPECT_EQ(ParseEscapedChar(text + 4, text + 6, unit), text + 6);  // "\1"
    EXPECT_EQ(unit, 1);
    // An empty range does not advance but still writes the unit, replacing the 1 left by the
    // previous read with 0.
    EXPECT_EQ(ParseEscapedChar(text, text, unit), text);
    EXPECT_EQ(unit, 0);
}

// In C++ a hex escape absorbs every hex digit after it, so "\x1b" before "F1" needs the fixed
// three-digit octal form: 27 is 3 * 8 + 3, giving "\033F1". The JSON and Java forms have four
// digits and need no look at the next unit.
TEST(TextEscape, EscapedForms) {
    struct Case {
        Escaper escaper;
        std::u16string_view text;
        std::u16string_view escaped;
    } cases[] = {
        {EscapeCText, u"\t\x01"sv, u"\\t\\x01"sv},
        {EscapeCText, u"\"'\\"sv, u"\\\"\\'\\\\"sv},
        {EscapeCText, u"\b\f\n\r"sv, u"\\b\\f\\n\\r"sv},
        {EscapeCText, u"\x1f中"sv, u"\\x1F中"sv},
        {EscapeCText, u"\0x"sv, u"\\0x"sv},
        {EscapeCText,
         u"\0"
         u"1"sv,
         u"\\0001"sv},  // "\01" would read back as unit 1
        {EscapeJsonText, u"\x01"sv, u"\\u0001"sv},
        {EscapeJsonText, u"'"sv, u"'"sv},
        {EscapeJsonText, u"\0\x1f"sv, u"\\u0000\\u001F"sv},
        {EscapeJsonText, u"\"\\\n\t"sv, u"\\\"\\\\\\n\\t"sv},
        {EscapeHtmlText, u"a<b>"sv, u"a&lt;b&gt;"sv},
        {EscapeHtmlText, u"\r\n"sv, u"<br />"sv},
        {EscapeHtmlText, u"\"&'`x"sv, u"&quot;&amp;&#39;&#96;x"sv},
        {EscapeCppLiteralText,
         u"\x01"
         u"A"sv,
         u"\\001A"sv},
        {EscapeCppLiteralText,
         u"\x1b"
         u"F1"sv,
         u"\\033F1"sv},
        {EscapeCppLiteralText,
         u"\0"
         u"7"sv,
         u"\\0007"sv},
        {EscapeCppLiteralText, u"\t'\"\\"sv, u"\\t\\'\\\"\\\\"sv},
        {EscapeJavaLiteralText,
         u"\x01"
         u"A"sv,
         u"\\u0001A"sv},
        {EscapeJavaLiteralText, u"'\"\n"sv, u"'\\\"\\n"sv},
        {EscapeJavaLiteralText, u"\0"sv, u"\\u0000"sv},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Escape(c.escaper, c.text), c.escaped) << testing::PrintToString(std::u16string(c.text));
}

// A range whose start lies behind its end counts as empty too. The result is the shared kEmptyText
// pointer itself, and nothing is stored in the buffer.
TEST(TextEscape, EmptyRangeLeavesTheBufferAlone) {
    const WCHAR* text = u"ab";
    for (Escaper escaper :
         {EscapeCText, EscapeJsonText, EscapeHtmlText, EscapeCppLiteralText, EscapeJavaLiteralText}) {
        CMMem buf;
        EXPECT_EQ(escaper(text, text, buf), kEmptyText);
        EXPECT_EQ(escaper(text + 2, text, buf), kEmptyText);
        EXPECT_EQ(buf.GetSize(), 0);
    }
}

// Every escaper but the HTML one reads back to the units it was given, whatever follows an escape.
TEST(TextEscape, RoundTripsThroughTheReader) {
    std::u16string allAscii;
    for (WCHAR c = 0; c < 128; ++c) allAscii += c;
    // Each control unit grows to four units in the C and C++ forms and to six in the JSON and Java
    // forms, so this input needs 1200 or 1800 units of output.
    std::u16string longControls(300, u'\x01');
    const std::u16string inputs[] = {
        allAscii,
        u"\0"
        u"1"s,
        u"\x01"
        u"A"s,
        u"\x1f"
        u"f7"s,
        u"中文\\x41"s,
        u"\xD83D\xDE00"s,
        longControls,
    };
    // The input with a literal backslash before "x41" checks that the backslash itself is escaped;
    // otherwise the reader would turn those four units into "A".
    for (Escaper escaper : {EscapeCText, EscapeJsonText, EscapeCppLiteralText, EscapeJavaLiteralText})
        for (const std::u16string& input : inputs)
            EXPECT_EQ(Unescape(Escape(escaper, input)), input) << testing::PrintToString(input);
}

// One quote becomes the six units of "&quot;", so 200 quotes need 1200 units plus whatever ends
// the text.
TEST(TextEscape, HtmlWorstCaseFitsItsStorage) {
    std::u16string quotes(200, u'"');
    std::u16string expected;
    for (int i = 0; i < 200; ++i) expected += u"&quot;";
    EXPECT_EQ(Escape(EscapeHtmlText, quotes), expected);
}
