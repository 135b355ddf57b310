#include "base/bracket_group.h"

#include <gtest/gtest.h>

#include <string>

// Where the group that opens the text ends (the rest after it), or "null".
std::u16string RestAfterGroup(const char16_t* text, WCHAR rawQuote = 0) {
    const WCHAR* end = SkipBracketedGroup(text, rawQuote);
    return end ? std::u16string(end) : u"null";
}

TEST(BracketGroup, SkipsNestedGroupsAndQuotedParts) {
    const struct {
        const char16_t* text;
        WCHAR rawQuote;
        const char16_t* rest;
    } cases[] = {
        {u"(a, b) + c", 0, u" + c"},
        {u"(f[1], {x}) y", 0, u" y"},
        {u"(\")\" + ')') z", 0, u" z"},
        {u"(\"a\\\")\") z", 0, u" z"},           // an escaped quote stays inside the text
        {u"(`a\\`) z", u'`', u" z"},             // a raw quote has no escapes
        {u"(`)`) z", u'`', u" z"},
        {u"(`)`) z", 0, u"`) z"},                // without a raw quote the backtick is plain text
        {u"(a", 0, u"null"},
        {u"(a]", 0, u"null"},
        {u"(\"a)", 0, u"null"},
    };
    for (const auto& c : cases) EXPECT_EQ(RestAfterGroup(c.text, c.rawQuote), c.rest) << std::string(c.text, c.text + 3);
}
