// The text-table reader: entries, blocks, conditions, values and references; the table's look-ups and
// its three forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/tests/table_entries.h"
#include "base/text_property_table.h"
#include "base/text_table_lex.h"

namespace {

enum Form { kUnique, kNotSorted, kSorted };

// The default branch builds the sorted form, which also gives every path through the function a
// return value.
std::unique_ptr<CTextPropertyTable> MakeTable(Form form) {
    switch (form) {
        case kUnique:
            return std::make_unique<CUniqueTextPropertyTable>();
        case kNotSorted:
            return std::make_unique<CNotSortedTextPropertyTable>();
        default:
            return std::make_unique<CSortedTextPropertyTable>();
    }
}

struct ReadCase {
    const char16_t* text;
    bool ok;
    TableEntries entries;  // what the store holds afterwards (also after a failure)
    // The default form keeps repeated keys as separate entries, so an expected list shows each
    // entry the reader added.
    Form form = kNotSorted;
    // When set, a block's head adds no entry unless it has a value: "p { q = 1 }" then stores only
    // p.q, but "p = v { ... }" still stores p.
    bool skipBlockKeys = false;
};

void CheckRead(const ReadCase& c) {
    auto table = MakeTable(c.form);
    // Narrows each unit to a char for the failure message only, so text outside ASCII is not
    // readable there.
    std::string shown(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(table->LoadFromText(c.text, c.skipBlockKeys), c.ok) << shown;
    EXPECT_EQ(EntriesOf(*table->GetStore()), c.entries) << shown;
}

}  // namespace

// Blanks, line breaks and commas all separate entries, and a key without "=" gets an empty value,
// which is why "a = x y" yields a second key y. A failure does not undo earlier entries: "a- = 2"
// has already stored a when the "-" stops it, while "a. = 2" fails inside the name and stores
// nothing.
TEST(TextTableReader, EntriesSeparatorsAndComments) {
    const ReadCase cases[] = {
        {u"a = 1, b = 2", true, {{u"a", u"1"}, {u"b", u"2"}}},
        {u"a = 1 b = 2", true, {{u"a", u"1"}, {u"b", u"2"}}},
        {u"a\r\n", true, {{u"a", u""}}},
        {u"a = x y", true, {{u"a", u"x"}, {u"y", u""}}},
        {u"; note\r\na = 1 ; after a value\n\tb.c = 2,", true, {{u"a", u"1"}, {u"b.c", u"2"}}},
        {u"中文.键 = 值", true, {{u"中文.键", u"值"}}},
        {u"", true, {}},
        {u"  ; only a comment", true, {}},
        {u"a = 1\na = 2", true, {{u"a", u"2"}}, kUnique},
        {u"a = 1\na = 2", true, {{u"a", u"1"}, {u"a", u"2"}}, kNotSorted},
        {u"1a = 2", false, {}},
        {u"a- = 2", false, {{u"a", u""}}},
        {u"a. = 2", false, {}},
        {u"a =", false, {}},
        {u"a = 1 }", false, {{u"a", u"1"}}},
    };
    for (const ReadCase& c : cases) CheckRead(c);
}

// A block puts its head and a dot before the keys inside it, while a ".Condition" block adds no
// prefix and is skipped when its value is false. Without a value the condition holds. The word is
// case-sensitive, and a block must follow it. An entry that starts with "=" is evaluated and
// stores nothing. "p {}" is refused, yet a body holding just a comment is accepted.
TEST(TextTableReader, BlocksAndConditions) {
    const ReadCase cases[] = {
        {u"p { q = 1 }", true, {{u"p", u""}, {u"p.q", u"1"}}},
        {u"p { q = 1 }", true, {{u"p.q", u"1"}}, kNotSorted, true},
        {u"p = v { q { r = 1 } }", true, {{u"p", u"v"}, {u"p.q.r", u"1"}}, kNotSorted, true},
        {u"p = v\r\n{\r\n q = 1, s = \"}\" }\r\nt = 2",
         true,
         {{u"p", u"v"}, {u"p.q", u"1"}, {u"p.s", u"}"}, {u"t", u"2"}}},
        {u"p { ; nothing\n }", true, {{u"p", u""}}},
        {u"p {}", false, {{u"p", u""}}},
        {u"p { q = 1", false, {{u"p", u""}}},
        {u".Condition = nEqual(1, 2) { x = 1 }", true, {}},
        {u".Condition = nEqual(2, 2) { x = 1 } y = 2", true, {{u"x", u"1"}, {u"y", u"2"}}},
        {u".Condition { x = 1 }", true, {{u"x", u"1"}}},
        {u"a { .Condition = false { x = 1 } .Condition = 真 { y = 2 } }",
         true,
         {{u"a", u""}, {u"a.y", u"2"}}},
        {u".Condition = 1 x = 1", false, {}},
        {u".Condition = 1 { x = 1", false, {}},
        {u".Other { }", false, {}},
        {u".condition { x = 1 }", false, {}},
        {u"= nAdd(1, 2) a = 1", true, {{u"a", u"1"}}},
    };
    for (const ReadCase& c : cases) CheckRead(c);
}

// "+" joins texts and does not add numbers. In nAdd(1, nMul(2, 3) + 0) the second argument is "6"
// joined with "0", so the sum is 1 + 60 = 61. Double quotes resolve escapes and keep the backslash
// of an unknown one; in single quotes a backslash stops the next quote from closing the text but
// stays in the value. A sign must touch its digits.
TEST(TextTableReader, ValueTerms) {
    const ReadCase cases[] = {
        {u"a = \"x\\\"y\\\\z\\n\\r\\t\\q\"", true, {{u"a", u"x\"y\\z\n\r\t\\q"}}},
        {u"a = 'it\\'s' + \"\"", true, {{u"a", u"it\\'s"}}},
        {u"a = \"x\" + 1 + y + -2.5 + '!'", true, {{u"a", u"x1y-2.5!"}}},
        {u"a = 007 b = +3", true, {{u"a", u"007"}, {u"b", u"+3"}}},
        {u"a = \"open", false, {}},
        {u"a = 'open\\'", false, {}},
        {u"a = -", false, {}},
        {u"a = - 3", false, {}},
        {u"a = 1 +", false, {}},
        {u"a = +x", false, {}},
        {u"a = nAdd(1)", false, {}},
        {u"a = nAdd(1, 2, 3)", true, {{u"a", u"6"}}},
        {u"a = nAdd ( 1 , nMul(2, 3) + 0 )", true, {{u"a", u"61"}}},
        {u"a = nAdd(1, 2", false, {}},
        {u"a = nAdd(1; 2)", false, {}},
        {u"a = NoSuchFunction(1)", false, {}},
        {u"a = IsEmptyStr(\"\")", true, {{u"a", u"true"}}},
    };
    for (const ReadCase& c : cases) CheckRead(c);
}

// Inside a.b, "#x" is looked up as a.b.x, then a.x, then x, and the first hit wins. An entry is
// stored only once its value is complete, so b.r cannot refer to itself, and a key defined further
// down is not found either.
TEST(TextTableReader, ReferencesSeeEarlierKeysFromTheInnermostBlockOutwards) {
    const ReadCase cases[] = {
        {u"x = 0 a { x = 1 b { x = 2 r = #x } }",
         true,
         {{u"x", u"0"}, {u"a", u""}, {u"a.x", u"1"}, {u"a.b", u""}, {u"a.b.x", u"2"}, {u"a.b.r", u"2"}}},
        {u"x = 0 a { x = 1 b { r = #x } }",
         true,
         {{u"x", u"0"}, {u"a", u""}, {u"a.x", u"1"}, {u"a.b", u""}, {u"a.b.r", u"1"}}},
        {u"x = 0 a { b { r = #x } }", true, {{u"x", u"0"}, {u"a", u""}, {u"a.b", u""}, {u"a.b.r", u"0"}}},
        {u"a.x = 1 b { r = #a.x + #b.r }", false, {{u"a.x", u"1"}, {u"b", u""}}},
        {u"a.x = 1 b { s = 2 r = #a.x + #b.s }",
         true,
         {{u"a.x", u"1"}, {u"b", u""}, {u"b.s", u"2"}, {u"b.r", u"12"}}},
        {u"r = #later later = 1", false, {}},
        {u"r = #", false, {}},
    };
    for (const ReadCase& c : cases) CheckRead(c);

    // Declared from the outermost table inwards, so that each table is destroyed before the parent
    // it points to.
    CUniqueTextPropertyTable grandparent, parent, table;
    parent.SetParent(&grandparent);
    table.SetParent(&parent);
    grandparent.GetStore()->Set(u"far", u"g");
    parent.GetStore()->Set(u"near", u"p");
    // Neither name is in the table itself: "near" comes from the parent and "far" from the
    // grandparent, one step further up.
    ASSERT_TRUE(table.LoadFromText(u"a { r = #near + #far }"));
    EXPECT_EQ(std::u16string(table.GetValue(u"a.r", nullptr)), u"pg");
}

TEST(TextTableReader, KeyCharacterAndPrefixOfAPartialParse) {
    CNotSortedTextPropertyTable table;
    const std::u16string text = u"@a = 1 b = #@a + 2 .Condition { @c = x }";
    // The prefix goes before every key stored and also applies to look-ups, so "#@a" finds p.@a.
    // The extra key character lets "@" appear in both keys and references. Joining "1" and "2"
    // gives "12".
    ASSERT_TRUE(table.ParseText(text.data(), text.data() + text.size(), u"p.", u'@', false));
    EXPECT_EQ(EntriesOf(*table.GetStore()),
              (TableEntries{{u"p.@a", u"1"}, {u"p.b", u"12"}, {u"p.@c", u"x"}}));

    const std::u16string value = u"  \"v\" + w, rest";
    const WCHAR* pos = value.data();
    CWString result;
    // pos is taken by reference and ends on the first unit after the expression. The comma is left
    // for the caller, so a list of expressions can be read one by one.
    ASSERT_TRUE(table.EvalExpression(pos, value.data() + value.size(), result, nullptr, 0));
    EXPECT_EQ(std::u16string(result.GetText()), u"vw");
    EXPECT_EQ(*pos, u',');
}

TEST(TextTableReader, NestingTooDeepIsRefusedNotACrash) {
    for (bool inBlocks : {true, false}) {
        std::u16string text = inBlocks ? u"a = 1" : u"a = ";
        // Blocks are wrapped from the inside out, so their braces always balance. Calls can only
        // be opened here; their closing parentheses are added after the innermost argument.
        for (int i = 0; i < kMaxTextTableNesting + 10; ++i)
            text = inBlocks ? u"k { " + text + u" }" : text + u"IsTrue(";
        if (!inBlocks) text += u"1" + std::u16string(kMaxTextTableNesting + 10, u')');
        CNotSortedTextPropertyTable table;
        EXPECT_FALSE(table.LoadFromText(text.c_str())) << inBlocks;
    }
}

// A table's own entry hides the parent's, even when its value is less well formed.
TEST(CTextPropertyTable, LookUpsFollowTheParentChain) {
    CUniqueTextPropertyTable parent, table;
    table.SetParent(&parent);
    ASSERT_TRUE(parent.LoadFromText(u"n = 42 flag = 假 only = \"up\""));
    ASSERT_TRUE(table.LoadFromText(u"n = \" -7x\" empty word = yes only = here"));

    EXPECT_EQ(std::u16string(table.GetValue(u"only", u"d")), u"here");
    EXPECT_EQ(std::u16string(table.GetValue(u"flag", u"d")), u"假");
    EXPECT_EQ(std::u16string(table.GetValue(u"absent", u"d")), u"d");
    EXPECT_EQ(table.GetValue(u"", u"d"), std::u16string(u"d"));
    EXPECT_EQ(CTextPropertyTable::FindInParents(&table, nullptr), nullptr);
    // The number is read from the front of the value: the blank is skipped, "-7" is taken and the
    // x ends it. The default is used only for a key found nowhere.
    EXPECT_EQ(table.GetInt(u"n", 5), -7);
    EXPECT_EQ(parent.GetInt(u"n", 5), 42);
    EXPECT_EQ(table.GetInt(u"absent", 5), 5);
    // A key with an empty value counts as true, whereas a word such as "yes" does not, and a
    // missing or empty key is false.
    EXPECT_TRUE(table.GetBool(u"empty"));
    EXPECT_FALSE(table.GetBool(u"word"));
    EXPECT_FALSE(table.GetBool(u"flag"));
    EXPECT_FALSE(table.GetBool(u"absent"));
    EXPECT_FALSE(table.GetBool(u""));
}

// The unique form replaces the first value and the unsorted form adds a second entry, hence counts
// of 1 and 2. GetInt returns the later value in both. Keys the reader could not parse are refused,
// so they never reach the store.
TEST(CTextPropertyTable, SetIntAddsOrReplacesByFormAndRefusesUnreadableKeys) {
    for (Form form : {kUnique, kNotSorted}) {
        auto table = MakeTable(form);
        EXPECT_TRUE(table->SetInt(u"a.b", -5));
        EXPECT_TRUE(table->SetInt(u"a.b", 2147483647));
        EXPECT_FALSE(table->SetInt(u"a b", 1));
        EXPECT_FALSE(table->SetInt(u"", 1));
        EXPECT_EQ(table->GetStore()->GetCount(), form == kUnique ? 1 : 2);
        EXPECT_EQ(table->GetInt(u"a.b", 0), 2147483647);
    }
}

// Two entries, b and c, remain in each form, whether the repeated key was stored once or twice.
// The second Remove returns false because no entry of the key is left.
TEST(CTextPropertyTable, RemoveTakesEveryEntryOfTheKey) {
    for (Form form : {kUnique, kNotSorted, kSorted}) {
        auto table = MakeTable(form);
        SetAll(*table->GetStore(), {{u"a", u"1"}, {u"b", u"2"}, {u"a", u"3"}, {u"c", u"4"}});
        EXPECT_TRUE(table->Remove(u"a")) << form;
        EXPECT_FALSE(table->Remove(u"a")) << form;
        EXPECT_FALSE(table->Remove(u"zz")) << form;
        EXPECT_EQ(table->GetStore()->FindFirst(u"a"), -1) << form;
        EXPECT_EQ(table->GetStore()->GetCount(), 2) << form;
    }
}

TEST(CTextPropertyTable, LoadFromTextEmptiesTheStoreFirst) {
    CUniqueTextPropertyTable table;
    table.GetStore()->Set(u"old", u"1");
    // Null text counts as a successful load of nothing, and the old entries still go.
    EXPECT_TRUE(table.LoadFromText(nullptr));
    EXPECT_EQ(table.GetStore()->GetCount(), 0);
    table.GetStore()->Set(u"old", u"1");
    // The entry read before the fault stays, but the one from before the load does not come back.
    EXPECT_FALSE(table.LoadFromText(u"a = 1 b = ("));
    EXPECT_EQ(EntriesOf(*table.GetStore()), (TableEntries{{u"a", u"1"}}));
}

TEST(TextTableLex, NumbersNamesAndBraces) {
    struct NumberCase {
        const char16_t* text;
        bool ok;
        std::int64_t length;
    };
    const NumberCase numbers[] = {
        {u"007", true, 3}, {u"-3", true, 2}, {u"1.5.6", true, 3}, {u"1.", true, 1},
        {u".5", false, 0}, {u"+", false, 1}, {u"-x", false, 1},   {u"12e3", true, 2},
    };
    for (const NumberCase& c : numbers) {
        std::u16string text(c.text);
        const WCHAR* p = text.data();
        // p ends after whatever was accepted, also on failure: "+" moves it past the sign and
        // returns false. A point counts only with a digit behind it, so "1." ends after the 1, and
        // "12e3" ends before the e.
        EXPECT_EQ(SkipNumberText(p, text.data() + text.size()), c.ok) << c.ok;
        EXPECT_EQ(p - text.data(), c.length);
    }

    struct NameCase {
        const char16_t* text;
        std::int64_t length;  // -1: no name
    };
    const NameCase names[] = {{u"a1.b_2 x", 6}, {u"中.x(", 3}, {u"a.", -1},
                              {u"a.1", -1},     {u"1a", -1},   {u"_", 1}};
    // Each part between dots must start like a name, so "a." and "a.1" give null and not just the
    // leading "a". What follows a complete name, such as a blank or a parenthesis, simply ends it.
    for (const NameCase& c : names) {
        std::u16string text(c.text);
        const WCHAR* end = SkipExpressionName(text.data(), text.data() + text.size());
        EXPECT_EQ(end ? end - text.data() : -1, c.length);
    }

    struct BraceCase {
        const char16_t* text;
        std::int64_t closeAt;  // -1: none
    };
    const BraceCase braces[] = {
        {u"a { b } }", 8}, {u"\"}\" }", 4}, {u"\"\\\"}\" }", 6}, {u"\"\\\\\" }", 5},
        {u"'}' }", 1},     {u"{ }", -1},    {u"\"}", -1},
    };
    for (const BraceCase& c : braces) {
        std::u16string text(c.text);
        const WCHAR* p = text.data();
        // The scan starts inside a block that is already open, so nested pairs are passed over: in
        // "a { b } }" the brace at 6 closes the inner block and the one at 8 is the result. Braces
        // in double quotes are ignored, but single quotes do not hide them, so "'}' }" stops at 1.
        // On success p stands on the brace.
        bool found = SkipToClosingBrace(p, text.data() + text.size());
        EXPECT_EQ(found ? p - text.data() : -1, c.closeAt) << std::string(text.begin(), text.end());
    }
}

// A block is split off only when the item ends with a brace that has its opening one; otherwise
// the whole trimmed text is the head. Nested blocks and quoted braces stay inside the body.
TEST(TextTableLex, SplitTextTableItemFindsTheTrailingBlock) {
    struct Case {
        const char16_t* text;
        const char16_t* head;
        const char16_t* body;  // null: no block
    };
    const Case cases[] = {
        {u"  name = 1  ", u"name = 1", nullptr},
        {u" head { a = 1 } ", u"head", u"a = 1"},
        {u"h { a { b } \"}{\" }", u"h", u"a { b } \"}{\""},
        {u"h { \"x\\\"{\" }", u"h", u"\"x\\\"{\""},
        {u"no open }", u"no open }", nullptr},
        {u"{}", u"", u""},
        {u"", u"", nullptr},
    };
    for (const Case& c : cases) {
        TextTableItemParts parts = SplitTextTableItem(c.text);
        EXPECT_EQ(std::u16string(parts.headBegin, parts.headEnd), c.head);
        // "{}" has a body that is empty but not null, while an item without a block has a null
        // one. The assertion stops the test before a string could be built from null pointers.
        ASSERT_EQ(parts.bodyBegin != nullptr, c.body != nullptr) << std::u16string(c.text).size();
        if (c.body) {
            EXPECT_EQ(std::u16string(parts.bodyBegin, parts.bodyEnd), c.body);
        }
    }
}
