// Splitting Windows-style command lines into arguments.
#include "port/command_line.h"

#include <gtest/gtest.h>

TEST(SplitCommandLine, FollowsTheWindowsQuotingRules) {
    struct Case {
        const char16_t* line;
        std::vector<std::u16string> args;
    } cases[] = {
        {u"", {}},
        {u"   ", {}},
        {u"go version", {u"go", u"version"}},
        {u"  a\t b  ", {u"a", u"b"}},
        {u"\"C:\\Program Files\\x.exe\" -v", {u"C:\\Program Files\\x.exe", u"-v"}},
        {u"C:\\t\\x.exe a\\\\b", {u"C:\\t\\x.exe", u"a\\\\b"}},  // lone backslashes stay
        {u"p \"a b\" c", {u"p", u"a b", u"c"}},
        {u"p a\"b c\"d", {u"p", u"ab cd"}},                // quotes inside an argument
        {u"p \\\"x\\\"", {u"p", u"\"x\""}},                // \" is a literal quote
        {u"p \"a\\\\\" b", {u"p", u"a\\", u"b"}},          // \\" ends the run
        {u"p \"a\\\\\\\"b\"", {u"p", u"a\\\"b"}},          // \\\" a backslash and a quote
        {u"p \"\" x", {u"p", u"", u"x"}},                  // an empty argument
        {u"p \"say \"\"hi\"\"\"", {u"p", u"say \"hi\""}},  // "" inside quotes
        {u"p \"unclosed run", {u"p", u"unclosed run"}},
        {u"\"pro\\\"g a", {u"pro\\g", u"a"}},  // no escapes in the program
        {u"p \"$(rm -rf x) `id` ;|&\"", {u"p", u"$(rm -rf x) `id` ;|&"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << std::u16string(c.line).size();
    EXPECT_TRUE(SplitCommandLine(nullptr).empty());
}
