// Tests of names written in program texts, the fixed output names, and basic type names by position.
#include "model/name_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/hashed_text.h"

namespace {

// Building a string from null is undefined, so null is shown as a word of its own.
std::string Show(const WCHAR* text) {
    return testing::PrintToString(std::u16string(text ? text : u"(null)"));
}

}  // namespace

TEST(NameText, NameTests) {
    struct Case {
        const WCHAR* text;
        bool qualified;
        // The flag switches between two exclusive tests, not a strict and a loose one. With false
        // the name must contain a dot, with true it must not: "a.b_1" passes just the first and
        // "abc" just the second. Empty parts, as in "a..b" or ".a", fail both.
        bool dottedWithDot;
        bool dottedWithoutDot;
        bool asciiIdentifier;
    } cases[] = {
        {u"包.类", true, false, false, false}, {u"a.b_1", true, true, false, false},
        {u"abc", false, false, true, true},    {u"类", false, false, false, false},
        {u"a..b", false, false, false, false}, {u"a.", false, false, false, false},
        {u".a", false, false, false, false},   {u"", false, false, false, false},
        {nullptr, false, false, false, false}, {u"a b", false, false, false, false},
        {u"_x9", false, false, true, true},    {u"9x", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsQualifiedNameText(c.text), c.qualified) << Show(c.text);
        EXPECT_EQ(IsValidDottedName(c.text, false), c.dottedWithDot) << Show(c.text);
        EXPECT_EQ(IsValidDottedName(c.text, true), c.dottedWithoutDot) << Show(c.text);
        EXPECT_EQ(IsAsciiIdentifierText(c.text), c.asciiIdentifier) << Show(c.text);
    }
    // 64 characters is the longest identifier accepted; one more is refused.
    const std::u16string longest(64, u'a');
    EXPECT_TRUE(IsAsciiIdentifierText(longest.c_str()));
    EXPECT_FALSE(IsAsciiIdentifierText((longest + u"a").c_str()));
}

TEST(NameText, LookupNameInTables) {
    const NAME_TABLE_ENTRY entries[] = {{u"Extra", HashWideText(u"Extra")}};
    const NAME_TABLE extra = {1, entries};
    const WCHAR* builtin = u"QuarrGetDesignContent";
    // Built-in names are found with no extra table given.
    EXPECT_EQ(std::u16string(LookupNameInTables(builtin, HashWideText(builtin), nullptr)), builtin);
    // The caller supplies the hash, and it has to belong to the text: one flipped bit makes a
    // known name go unfound.
    EXPECT_EQ(LookupNameInTables(builtin, HashWideText(builtin) ^ 2, nullptr), nullptr);
    // This compares addresses, not characters: the result must be the table's own pointer and not
    // a copy or the argument.
    EXPECT_EQ(LookupNameInTables(u"Extra", HashWideText(u"Extra"), &extra), entries[0].text);
    EXPECT_EQ(LookupNameInTables(u"Extra", HashWideText(u"Extra"), nullptr), nullptr);
    EXPECT_EQ(LookupNameInTables(u"extra", HashWideText(u"extra"), &extra), nullptr);
    EXPECT_EQ(LookupNameInTables(u"", 0, &extra), nullptr);
}

// A type can be given by name or by its position in decimal. Positions run from 0 to 10, so "11"
// and "-1" give -1, as do null, an empty text and a name with a trailing blank.
TEST(NameText, BasicTypeIndexOfName) {
    struct Case {
        const WCHAR* text;
        int index;
    } cases[] = {
        {u"字节", 0}, {u"整数", 3}, {u"变整数", 4}, {u"文本型", 9}, {u"文本到ID", 10},
        {u"3", 3},    {u"0", 0},    {u"10", 10},    {u"11", -1},    {u"-1", -1},
        {u"int", -1}, {u"", -1},    {u"整数 ", -1}, {nullptr, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(GetBasicTypeIndexOfName(c.text), c.index) << Show(c.text);
}
