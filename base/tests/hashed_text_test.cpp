// Text hashes are fixed values of stored files: they must reproduce these exactly.
#include "base/hashed_text.h"

#include <gtest/gtest.h>

// The build fails if the function cannot run in a constant expression or gives another value. The
// same pair is checked again at run time below.
static_assert(HashWideText(u"启动类") == 676443, "hashes are computed at compile time");

TEST(HashedText, KnownValues) {
    struct Case {
        const char16_t* text;
        std::uint32_t hash;
    } cases[] = {
        {u"", 0},          {u"a", 97},          {u"ab", 583},
        {u"abc", 3015},    {u"启动类", 676443},  {u"@def_macro", 173927157},
        {u"project_identifier", 236537901},     {u"name", 16821},
        {u"Name", 12821},
    };
    for (const Case& c : cases) EXPECT_EQ(HashWideText(c.text), c.hash) << std::u16string(c.text).size();
    EXPECT_EQ(HashWideText(nullptr), 0u);
    // Both spellings give 11829, which differs from the plain hash of either (16821 and 12821). A
    // hash from one function therefore cannot be used with the other.
    EXPECT_EQ(HashWideTextNoCase(u"name"), 11829u);
    EXPECT_EQ(HashWideTextNoCase(u"Name"), 11829u);
    // Only the first three units count, so the result equals the hash of "abc".
    EXPECT_EQ(HashWideRange(u"abcdef", 3), 3015u);
    EXPECT_EQ(HashWideRange(u"abc", 0), 0u);
}

TEST(HashedText, MatchComparesHashThenLengthThenUnits) {
    constexpr HASHED_TEXT kStart = MakeHashedText(u"启动类");
    EXPECT_EQ(kStart.length, 3);
    EXPECT_TRUE(MatchHashedText(kStart, u"启动类", 3, HashWideText(u"启动类")));
    EXPECT_FALSE(MatchHashedText(kStart, u"启动类x", 4, HashWideText(u"启动类x")));
    // Text and length agree here, so the hash alone causes the refusal. Callers must pass the hash
    // of the text they pass.
    EXPECT_FALSE(MatchHashedText(kStart, u"启动类", 3, 1));  // a wrong hash never matches
    constexpr HASHED_TEXT kEmpty = MakeHashedText(u"");
    EXPECT_TRUE(MatchHashedText(kEmpty, u"", 0, 0));
    EXPECT_FALSE(MatchHashedText(kEmpty, u"a", 1, 97));
    constexpr HASHED_TEXT kName = MakeHashedText(u"Name");
    // The no-case match needs a hash from HashWideTextNoCase, though the entry is built by the
    // same MakeHashedText.
    EXPECT_TRUE(MatchHashedTextNoCase(kName, u"nAME", 4, HashWideTextNoCase(u"nAME")));
    EXPECT_FALSE(MatchHashedTextNoCase(kName, u"nAMEs", 5, HashWideTextNoCase(u"nAMEs")));
}
