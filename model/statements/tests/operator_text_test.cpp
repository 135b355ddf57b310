// Operator symbols and full-width characters rewritten in statement lines, with quoted runs and
// comments kept.
#include "model/statements/operator_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

// Each case is rewritten in place and checked for both text and length. The words 且 and 或 turn
// into && and || only as words with a blank on each side, so "a且b", "且 b" and "a 且" stay. A quote
// that is never closed keeps the rest of the line as it was.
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
        // Longer lines: rewritten units, quotes and comments in any block of eight units.
        {u"总数总数总数总数总数 × 单价单价单价 ≠ 0", u"总数总数总数总数总数 * 单价单价单价 != 0"},
        {u"\"一二三四五六七八九十 × \" × 商品", u"\"一二三四五六七八九十 × \" * 商品"},
        {u"一二三四五六七八九十一二三四五六 // ×", u"一二三四五六七八九十一二三四五六 // ×"},
        {u"一二三四五六七八九十一二三四五六且七 或 八", u"一二三四五六七八九十一二三四五六且七 || 八"},
        {u"一二三四五六七八九十一二三四五六七八九十ａ", u"一二三四五六七八九十一二三四五六七八九十a"},
    };
    for (const Case& c : cases) {
        CWString text(c.text);
        NormalizeOperatorText(text);
        EXPECT_EQ(std::u16string(text.GetText()), c.expected)
            << testing::PrintToString(std::u16string(c.text));
        // The stored length is checked apart from the text because a rewrite can lengthen the
        // line: "a ≠ b" has 5 units and becomes "a != b" with 6.
        EXPECT_EQ(text.GetLength(), static_cast<std::int64_t>(c.expected.size()));
    }
}

// The search for the first rewritten unit agrees with the rewriting: it finds one exactly when the text
// changes, and nothing before it changes.
TEST(OperatorText, FindsTheFirstRewrittenUnit) {
    const std::u16string units[] = {u"a", u" ",  u"×",  u"≠",  u"且", u"或", u"“",  u"\"", u"'",
                                    u"/", u"\\", u"\n", u"　", u"。", u"ａ", u"－", u"和", u"1"};
    std::mt19937 random(7);
    for (int round = 0; round < 4000; ++round) {
        std::u16string text;
        // The bound n is drawn once, before the first pass. Each piece is one unit, so texts run
        // from 0 to 29 units and can reach past several blocks of eight.
        for (int k = 0, n = static_cast<int>(random() % 30); k < n; ++k)
            text += units[random() % std::size(units)];
        CWString rewritten(text.c_str());
        NormalizeOperatorText(rewritten);
        const auto length = static_cast<std::int64_t>(text.size());
        // A result that is not below length means that nothing in the text would be rewritten.
        const std::int64_t first = FindOperatorRewrite(text.c_str(), 0, length);
        const std::u16string after = rewritten.GetText();
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(first < length, after != text);
        if (first < length) {
            const auto kept = static_cast<std::size_t>(first);
            // Only the part before the found unit can be compared by position, since a two-unit
            // operator shifts what follows it.
            EXPECT_EQ(after.substr(0, kept), text.substr(0, kept));
        }
    }
}
