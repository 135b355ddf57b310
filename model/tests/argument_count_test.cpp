// Tests of counting the items of parenthesised argument texts.
#include "model/argument_count.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(CountParenthesizedItemsTest, CountsTopLevelItems) {
    // Only commas outside quotes and inner brackets part items, so "(a, f(b, c))" gives 2.
    // Counting ends at the matching bracket: "(a) + (b, c)" gives 1. A blank before the first
    // bracket, a bare semicolon or a line break within quotes gives -1.
    const struct {
        const char16_t* text;
        std::int64_t expected;
    } cases[] = {
        {u"()", 0},
        {u"(  \t )", 0},
        {u"(a)", 1},
        {u"(a, b)", 2},
        {u"(a, f(b, c))", 2},
        {u"(a, (b, c))", 2},
        {u"([1, 2], {3, 4}, 5)", 3},
        {u"(a, \"x, y\")", 2},
        {u"('\\'', ',')", 2},
        {u"(a, \"q\\\"(\")", 2},
        {u"(a) + (b, c)", 1},
        {u"(a", -1},
        {u"(a]", -1},
        {u"(a, [b)]", -1},
        {u"(a; b)", -1},
        {u"(a, \"x;\")", 2},
        {u"(a, \"open)", -1},
        {u"(\"a\nb\")", -1},
        {u"a, b", -1},
        {u" (a)", -1},
        {u"", -1},
        {nullptr, -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The index names a failing case, since the last text is null.
        EXPECT_EQ(CountParenthesizedItems(cases[i].text), cases[i].expected) << "case " << i;
    }
}

}  // namespace
