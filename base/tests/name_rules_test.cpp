// Name rules: which units make a name, full-width forms, length limits, dotted and versioned identifiers.
#include "base/name_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// How many units a scanner took, -1 when it returned null.
std::int64_t Taken(const WCHAR* text, const WCHAR* after) { return after ? after - text : -1; }
// Builds names of exactly 64 and 65 units, the two sides of the length limit.
std::u16string Repeat(WCHAR c, std::size_t n) { return std::u16string(n, c); }
}  // namespace

// Full-width letters and the full-width underscore belong to a name, but a full-width digit
// neither starts nor continues one: "ab１" stops after 2 units. An ASCII digit may continue a name
// but not start it. The ideographic space U+3000 ends a name as a blank does.
TEST(NameRules, SkipNameToken) {
    struct Case {
        const WCHAR* text;
        std::int64_t taken;
    } cases[] = {
        {u"名称1 x", 3}, {u"１abc", -1},  {u"ａｂｃ", 3}, {u"ab１", 2},  {u"\u3000a", -1},
        {u"_x", 2},      {u"", -1},       {u"9a", -1},    {u"a_9.b", 3}, {u"＿x", 2},
        {u"a＋b", 1},    {u"x\u3000", 1}, {u"é1", 2},     {u"(a", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Taken(c.text, SkipNameToken(c.text)), c.taken)
            << testing::PrintToString(std::u16string(c.text));
        // With the range end placed on the terminator, the ranged scanner must agree with the
        // zero-terminated one in each case.
        const WCHAR* end = c.text + std::u16string(c.text).size();
        EXPECT_EQ(Taken(c.text, SkipNameTokenInRange(c.text, end)), c.taken);
    }
    EXPECT_EQ(SkipNameToken(nullptr), nullptr);
    const WCHAR* text = u"abc";
    // The end of the range cuts the name even though "c" would continue it, and an empty range
    // holds no name, which gives null and not the start.
    EXPECT_EQ(SkipNameTokenInRange(text, text + 2), text + 2);
    EXPECT_EQ(SkipNameTokenInRange(text, text), nullptr);
}

// A dot commits the scanner to another part: "a." is refused as a whole instead of yielding "a".
// Each part has to start as a name does, so "a.1" fails too.
TEST(NameRules, SkipDottedNameInRange) {
    struct Case {
        const WCHAR* text;
        std::int64_t rangeLength;  // -1: the whole text
        std::int64_t taken;
    } cases[] = {
        {u"a.b c", -1, 3}, {u"a.", -1, -1}, {u"a..b", -1, -1}, {u".a", -1, -1},  {u"名.称.x1", -1, 6},
        {u"a.b", 2, -1},   {u"a.b", 1, 1},  {u"ab", -1, 2},    {u"a.1", -1, -1},
    };
    for (const Case& c : cases) {
        // A range of 2 cuts "a.b" to "a.", which is refused; a range of 1 ends before the dot, so
        // "a" is taken.
        std::int64_t n =
            c.rangeLength >= 0 ? c.rangeLength : static_cast<std::int64_t>(std::u16string(c.text).size());
        EXPECT_EQ(Taken(c.text, SkipDottedNameInRange(c.text, c.text + n)), c.taken)
            << testing::PrintToString(std::u16string(c.text));
    }
}

// Only ASCII letters, digits and the underscore count here, so the full-width "ａ" that
// SkipNameToken accepts is refused. The scanner may stop early, as at "+", while
// IsValidAsciiIdentifier needs the whole range to be one identifier of at most 64 units.
TEST(NameRules, AsciiIdentifiers) {
    struct Case {
        const WCHAR* text;
        std::int64_t taken;
    } cases[] = {{u"abc_1+", 5}, {u"9a", -1}, {u"名", -1}, {u"_", 1}, {u"ａ", -1}, {u"", -1}};
    for (const Case& c : cases) EXPECT_EQ(Taken(c.text, SkipAsciiIdentifier(c.text)), c.taken);
    EXPECT_EQ(SkipAsciiIdentifier(nullptr), nullptr);

    const std::u16string valid[] = {u"a9", u"_", Repeat(u'a', 64)};
    const std::u16string invalid[] = {u"9a", u"", u"a b", u"名", u"a.b", Repeat(u'a', 65)};
    for (const std::u16string& s : valid)
        EXPECT_TRUE(IsValidAsciiIdentifier(s.data(), s.data() + s.size())) << s.size();
    for (const std::u16string& s : invalid)
        EXPECT_FALSE(IsValidAsciiIdentifier(s.data(), s.data() + s.size())) << testing::PrintToString(s);
}

// The whole text must be a single name of 1 to 64 units. The limit counts units and not bytes, as
// 64 Chinese characters pass.
TEST(NameRules, IsValidName) {
    const std::u16string valid[] = {u"名称", u"a1", u"ａｂ", Repeat(u'名', 64)};
    const std::u16string invalid[] = {u"", u"a b", u"１", u"a.b", Repeat(u'名', 65)};
    for (const std::u16string& s : valid) EXPECT_TRUE(IsValidName(s.c_str())) << s.size();
    for (const std::u16string& s : invalid) EXPECT_FALSE(IsValidName(s.c_str())) << testing::PrintToString(s);
    EXPECT_FALSE(IsValidName(nullptr));
    // In a range the name ends at its last unit, whatever the line goes on with.
    const auto inRange = [](const std::u16string& s) {
        // The unit placed right after the range could itself continue a name. A check that read
        // past the end would see 65 units for the longest valid name, and would find a name in the
        // empty range.
        const std::u16string line = s + u"名 = 1";
        return IsValidNameInRange(line.data(), line.data() + s.size());
    };
    for (const std::u16string& s : valid) EXPECT_TRUE(inRange(s)) << s.size();
    for (const std::u16string& s : invalid) EXPECT_FALSE(inRange(s)) << testing::PrintToString(s);
}

// At least one dot is needed and the last part must be digits alone. The first part may not start
// with a digit, but a middle part may, as in "a.1b.2".
TEST(NameRules, IsDottedAsciiIdentifier) {
    struct Case {
        const WCHAR* text;
        bool result;
    } cases[] = {
        {u"abc.1", true},   {u"a.b.c.12", true}, {u"a.1b.2", true},  {u"_a._.0", true}, {u"abc", false},
        {u"abc.1x", false}, {u"1abc.1", false},  {u"abc..1", false}, {u"abc.", false},  {u".1", false},
        {u"", false},       {u"a-b.1", false},   {u"名.1", false},   {u"123", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDottedAsciiIdentifier(c.text), c.result)
            << testing::PrintToString(std::u16string(c.text));
    EXPECT_FALSE(IsDottedAsciiIdentifier(nullptr));
}

// The text after the last dot is the version and the rest is the name, compared with case. A text
// without a dot counts as version 1, so "typeid" matches "typeid.1" but is older than "typeid.2".
// "type.id" splits into "type" and "id" and so has another name than "type.id.1". Versions compare
// as numbers, which puts 10 after 9.
TEST(NameRules, IsNewerOrSameVersionName) {
    struct Case {
        const WCHAR* a;
        const WCHAR* b;
        bool result;
    } cases[] = {
        {u"type.id.2", u"type.id.1", true},
        {u"type.id.1", u"type.id.2", false},
        {u"typeid", u"typeid.1", true},
        {u"typeid", u"typeid.2", false},
        {u"type.id", u"type.id.1", false},
        {u"Type.id.1", u"type.id.1", false},
        {u"a.3", u"a.3", true},
        {u"a.x", u"a.0", true},
        {u"a.10", u"a.9", true},
        {u"", u"a.1", false},
        {u"a.1", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNewerOrSameVersionName(c.a, c.b), c.result)
            << testing::PrintToString(std::u16string(c.a));
}
