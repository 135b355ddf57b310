// Finding the line of an output text at a character position: line ends with and without a carriage
// return, the very end of a text, empty lines and an empty text.
#include "ui/output_line.h"

#include <gtest/gtest.h>

#include <string>

TEST(OutputLine, FindsTheLineAndItsTextWithoutTheLineEnd) {
    const struct {
        std::u16string text;
        std::int64_t position;
        bool found;
        std::int64_t line, start, length;
    } cases[] = {
        {u"", 0, false, 0, 0, 0},  // empty text: min(position, length - 1) is -1
        {u"", 5, false, 0, 0, 0},
        {u"ab\r\ncd\r\n", -1, false, 0, 0, 0},  // negative position
        {u"ab\r\ncd\r\n", 0, true, 0, 0, 2},
        {u"ab\r\ncd\r\n", 3, true, 0, 0, 2},  // on the line feed itself
        {u"ab\r\ncd\r\n", 4, true, 1, 4, 2},
        {u"ab\r\ncd\r\n", 8, true, 1, 4, 2},  // the very end: the last line that holds text
        {u"ab\r\ncd\r\n", 99, true, 1, 4, 2},
        {u"ab\ncd", 5, true, 1, 3, 2},    // no line end after the last line
        {u"ab\n\ncd", 3, true, 1, 3, 0},  // an empty line
        {u"\n", 0, true, 0, 0, 0},
        {u"x\r", 1, true, 0, 0, 2},  // a carriage return without a line feed stays
    };
    for (const auto& c : cases) {
        OutputLineSpan span;
        const bool found = FindOutputLine(std::u16string_view(c.text), c.position, span);
        EXPECT_EQ(found, c.found) << c.position;
        if (!found || !c.found) continue;
        EXPECT_EQ(span.line, c.line) << c.position;
        EXPECT_EQ(span.start, c.start) << c.position;
        EXPECT_EQ(span.length, c.length) << c.position;
    }
}
