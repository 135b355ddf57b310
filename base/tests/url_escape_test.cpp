// Link address escaping: what is escaped, what is kept, and the anchor left as written.
#include "base/url_escape.h"

#include <gtest/gtest.h>

#include <string>

// Runs UrlEscapeKeepAnchor over a table of addresses: what precedes the last # is percent-escaped
// as UTF-8, and the rest, # included, is copied as it stands.
TEST(UrlEscape, EscapesThePartBeforeTheLastAnchor) {
    // D800 is half of a surrogate pair, so it is escaped as U+FFFD, bytes EF BF BD.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    const struct {
        std::u16string in, out;
    } kCases[] = {
        {u"a b%.html", u"a%20b%25.html"},
        {u"C:/文档/页.html", u"C:/%E6%96%87%E6%A1%A3/%E9%A1%B5.html"},
        {u"page.html#中文", u"page.html#中文"},
        {u"#top", u"#top"},
        {u"", u""},
        {u"a#b#c d", u"a%23b#c d"},
        {u"x\"y<z>&q?r\\s", u"x%22y%3Cz%3E%26q%3Fr%5Cs"},
        {u"Az09-._~/:@!$()*+,;=", u"Az09-._~/:@!$()*+,;="},
        {u"'\t", u"%27%09"},
        {lone, u"a%EF%BF%BDb"},
    };
    for (const auto& c : kCases) {
        CWString out;
        EXPECT_EQ(std::u16string(UrlEscapeKeepAnchor(c.in.c_str(), out)), c.out);
    }
}
