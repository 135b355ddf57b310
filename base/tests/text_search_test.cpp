// Text searches: case folding of ASCII letters only, empty and over-long patterns, slash lists.
#include "base/text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The position of a search result in text, -1 for none.
std::int64_t At(const WCHAR* text, const WCHAR* hit) { return hit ? hit - text : -1; }
}  // namespace

// Null counts as empty on both sides: a null suffix matches null text, but "a" does not. A suffix
// longer than the text cannot match.
TEST(TextSearch, EndsWithNoCase) {
    struct Case {
        const WCHAR* text;
        const WCHAR* suffix;
        bool result;
    } cases[] = {
        {u"Hello.TXT", u".txt", true}, {u"abc", u"", true},    {nullptr, nullptr, true},
        {u"ab", u"abc", false},        {u"abc", u"b", false},  {u"ABC", u"abc", true},
        {u"xÄ", u"ä", false},          {nullptr, u"a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndsWithNoCase(c.text, c.suffix), c.result)
            << testing::PrintToString(std::u16string(c.suffix ? c.suffix : u""));
}

// An empty or null pattern is found at position 0. In "aXbxc" the X at 1 is followed by b, so the
// search for "XC" has to go on to 3.
TEST(TextSearch, FindTextNoCase) {
    struct Case {
        const WCHAR* text;
        const WCHAR* pattern;
        std::int64_t at;
    } cases[] = {
        {u"Hello World", u"WORLD", 6}, {u"abc", u"abcd", -1}, {u"abc", u"", 0},
        {u"abc", nullptr, 0},          {u"aXbxc", u"XC", 3},  {u"abc", u"c", 2},
        {u"中文abc", u"ABC", 2},       {u"abab", u"BA", 1},   {u"ä", u"Ä", -1},
        {u"abc", u"abc", 0},           {u"", u"a", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(At(c.text, FindTextNoCase(c.text, c.pattern)), c.at) << c.at;
    // Kept out of the table because At has no text to measure from here.
    EXPECT_EQ(FindTextNoCase(nullptr, u"a"), nullptr);
}

// n is the number of pattern units to compare, and -1 means the whole pattern. With n = 1 only the
// "b" of "bq" counts, so "xbz" matches at 1. Unlike FindTextNoCase, an empty or null pattern finds
// nothing, and neither does n = 0.
TEST(TextSearch, FindSubTextComparesThePatternsHead) {
    struct Case {
        const WCHAR* text;
        const WCHAR* pattern;
        std::int64_t n;
        std::int64_t at;
    } cases[] = {
        {u"Hello World", u"WORLDS", 5, 6},  // only the first five units count
        {u"Hello World", u"WORLDS", -1, -1},
        {u"abc", u"BC", -1, 1},
        {u"abc", u"bc", 0, -1},
        {u"abc", u"", -1, -1},
        {u"abc", nullptr, -1, -1},
        {u"ab", u"abc", 3, -1},
        {u"ab", u"ab", 5, -1},  // n beyond the pattern cannot match
        {u"xbz", u"bq", 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(At(c.text, FindSubText(c.text, c.pattern, c.n)), c.at) << c.n;
}

// The name must equal a whole item, so neither "jp" nor "jpgx" matches "jpg". Empty items from
// doubled or trailing slashes do not stop the search, and a name that itself contains a slash
// spans two items and is not found.
TEST(TextSearch, IsInSlashList) {
    struct Case {
        const WCHAR* list;
        const WCHAR* name;
        bool result;
    } cases[] = {
        {u"png/JPG/gif", u"jpg", true},  {u"png/jpg", u"jp", false},   {u"png/jpg", u"jpgx", false},
        {u"png", u"PNG", true},          {u"a//b", u"b", true},        {u"png/jpg/", u"jpg", true},
        {u"png/jpg", u"png/jpg", false}, {u"", u"x", false},           {nullptr, u"x", false},
        {u"png/jpg", u"", false},        {u"png/jpg", nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInSlashList(c.list, c.name), c.result) << c.result;
}

// The count given limits the scan, not the terminator: the first three units are a, a backslash
// and b, which makes one hit, while all six hold three.
TEST(TextSearch, CountChar) {
    const WCHAR* text = u"a\\b\\c\\";
    EXPECT_EQ(CountChar(text, 6, u'\\'), 3);
    EXPECT_EQ(CountChar(text, 3, u'\\'), 1);
    EXPECT_EQ(CountChar(text, 0, u'\\'), 0);
    EXPECT_EQ(CountChar(text, 6, u'x'), 0);
}
