// Operator symbols and full-width characters rewritten in statement lines, with quoted runs and
// comments kept.
#include "model/statements/operator_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(OperatorText, Normalize) {
    struct Case {
        const WCHAR* text;
        std::u16string expected;
    } cases[] = {
        {u"a ≠ b", u"a != b"},
        {u"a ≤ b ≥ c", u"a <= b >= c"},
        {u"a 且 b 或 c", u"a && b || c"},
        {u"a且b", u"a且b"},
        {u"且 b", u"且 b"},
        {u"a 且", u"a 且"},
        {u"ａ＋１", u"a+1"},
        {u"a × b ÷ c － d ％ e", u"a * b / c - d % e"},
        {u"a＝b＜c＞d", u"a=b<c>d"},
        {u"“文本”", u"\"文本\""},
        {u"x　y。z", u"x y.z"},
        {u"\"a × b\" × c", u"\"a × b\" * c"},
        {u"'×' ×", u"'×' *"},
        {u"\"a\\\"×\" ×", u"\"a\\\"×\" *"},
        {u"a × b // c × d", u"a * b // c × d"},
        {u"\"open × b", u"\"open × b"},
        {u"\"a\n\" ×", u"\"a\n\" ×"},
        {u"a ≠ \"x", u"a != \"x"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        CWString text(c.text);
        NormalizeOperatorText(text);
        EXPECT_EQ(std::u16string(text.GetText()), c.expected)
            << testing::PrintToString(std::u16string(c.text));
        EXPECT_EQ(text.GetLength(), static_cast<std::int64_t>(c.expected.size()));
    }
}
