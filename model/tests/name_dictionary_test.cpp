// Name dictionaries: look-up through parent tables and the chain, names with numbers, compound names.
#include "model/name_dictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives null a text of its own, so that a missing name (null) and a name translated to an empty
// text don't compare as equal.
std::u16string Text(const WCHAR* text) { return text ? std::u16string(text) : u"(null)"; }

class NameDictionaryTest : public testing::Test {
protected:
    // Builds the chain used by the tests: first, with parent behind its own table, then second.
    // The button word is in both dictionaries with different values, so a test can see which one
    // answered.
    NameDictionaryTest() {
        first.GetStore()->Set(u"按钮", u"Button");
        first.GetStore()->Set(u"空", u"");
        first.GetStore()->Set(u"a", u"Alpha");
        parent.GetStore()->Set(u"窗口", u"Window");
        first.SetParent(&parent);
        second.GetStore()->Set(u"文字", u"Text");
        second.GetStore()->Set(u"按钮", u"Other");
        first.SetNext(&second);
    }

    NameDictionary first, second;
    CUniqueTextPropertyTable parent;
};

}  // namespace

// The empty translation must come back as an empty text, not as null, and must not send the search
// on. The button word gives "Button" because first is asked before second.
TEST_F(NameDictionaryTest, LookupFollowsParentsThenTheChain) {
    const struct {
        const WCHAR* name;
        const WCHAR* value;
    } cases[] = {
        {u"按钮", u"Button"}, {u"窗口", u"Window"}, {u"文字", u"Text"}, {u"空", u""},
        {u"无", nullptr},     {u"", nullptr},       {nullptr, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(first.Lookup(c.name)), Text(c.value)) << testing::PrintToString(Text(c.name));
    // The link runs one way: second sees neither first nor the parent table of first.
    EXPECT_EQ(second.Lookup(u"窗口"), nullptr);
}

// Trailing digits are set aside, the rest is looked up, and the digits are put back after the
// translation: the button word with 12 gives Button12. An empty translation stays empty without
// its digits, and digits alone or an unknown name give null.
TEST_F(NameDictionaryTest, NamesWithNumbers) {
    const struct {
        const WCHAR* name;
        const WCHAR* result;
    } cases[] = {
        {u"按钮", u"Button"}, {u"按钮12", u"Button12"}, {u"文字0", u"Text0"}, {u"空3", u""},  {u"空", u""},
        {u"123", nullptr},    {u"标签1", nullptr},      {u"按钮x", nullptr},  {u"", nullptr},
    };
    for (const auto& c : cases) {
        CWString out;
        EXPECT_EQ(Text(first.TranslateNameWithNumber(c.name, out)), Text(c.result))
            << testing::PrintToString(Text(c.name));
    }
}

// The text is split at dots and underscores, each part is translated with its number, and the
// separators stay as they were, even doubled or at the ends. Unlike the number look-up, a part
// that is unknown or has an empty translation keeps its own text, so the result is not null.
TEST_F(NameDictionaryTest, TranslatedNames) {
    const struct {
        const WCHAR* text;
        const WCHAR* result;
    } cases[] = {
        {u"按钮", u"Button"}, {u"按钮12", u"Button12"},   {u"窗口.按钮3_文字", u"Window.Button3_Text"},
        {u"空", u"空"},       {u"空.按钮", u"空.Button"}, {u"123", u"123"},
        {u"标签", u"标签"},   {u"__a", u"__Alpha"},       {u"a..b_", u"Alpha..b_"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        CWString out;
        EXPECT_EQ(Text(first.TranslateName(c.text, out)), Text(c.result))
            << testing::PrintToString(Text(c.text));
    }
    CWString out;
    // Asked from second, the window word is unknown and stays, while the button part takes the
    // value from second: Other3.
    EXPECT_EQ(Text(second.TranslateName(u"窗口.按钮3_文字", out)), u"窗口.Other3_Text");
}

// A parent table doesn't make a dictionary present, even though it has an entry. A dictionary with
// entries further down the chain does, so the answer changes once second is linked.
TEST_F(NameDictionaryTest, AbsentDictionaries) {
    NameDictionary onlyParents;
    onlyParents.SetParent(&parent);
    EXPECT_TRUE(onlyParents.IsAbsent());
    EXPECT_FALSE(second.IsAbsent());
    onlyParents.SetNext(&second);
    EXPECT_FALSE(onlyParents.IsAbsent());
}
