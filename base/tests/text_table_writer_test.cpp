// The text-table writer: the blocks of entries with keys under them, blank lines, bare and quoted
// values, refused keys, and what it writes reading back to the same entries.
#include <gtest/gtest.h>

#include <string>

#include "base/tests/table_entries.h"
#include "base/text_property_table.h"
#include "base/text_table_lex.h"

namespace {

// Checks the text a store writes and that the reader turns it back into the same entries. Written
// fills a store, writes all of it and returns the text; ReadBack loads such text into a table and
// lists its entries. The tests compare the text unit by unit, or feed it to the reader and compare
// entries, order included. Keys that must be refused are tried on a store directly, because
// Written expects the write to succeed.
std::u16string Written(const TableEntries& entries, int kind = CTableStore::kNotSorted) {
    CNotSortedTableStore plain;
    CUniqueTableStore unique;
    // The cast gives both arms the base type, so the reference binds to one of the two locals. Any
    // kind other than kUnique gets the unsorted store.
    CTableStore& store = kind == CTableStore::kUnique ? static_cast<CTableStore&>(unique) : plain;
    SetAll(store, entries);
    CWString out;
    EXPECT_TRUE(store.WriteText(out, 0, store.GetCount(), nullptr, 0));
    return out.GetText();
}

TableEntries ReadBack(const std::u16string& text) {
    CNotSortedTextPropertyTable table;
    // A function that returns a value cannot use ASSERT_TRUE, so after a failed load the entries
    // are still returned and compared.
    EXPECT_TRUE(table.LoadFromText(text.c_str())) << std::string(text.begin(), text.end());
    return EntriesOf(*table.GetStore());
}

}  // namespace

// Keys under an entry that follow it go into its block; keys that share a head without an entry of
// its own are written whole, since a head alone on a line would read back as an entry.
TEST(TextTableWriter, KeysUnderAnEntryGoIntoItsBlock) {
    struct Case {
        TableEntries entries;
        const char16_t* text;
    };
    // With an entry a, the key a.b is written as b inside the block, four spaces deeper per level.
    // A blank line comes before a top-level entry that owns a block and after a block that another
    // entry follows, but not before b when it is the first line inside a's block.
    const Case cases[] = {
        {{{u"a", u"1"}, {u"a.b", u"2"}, {u"a.c", u"3"}},
         u"\r\na = 1\r\n{\r\n    b = 2\r\n    c = 3\r\n}\r\n"},
        {{{u"a.b", u"2"}, {u"a.c", u"3"}}, u"a.b = 2\r\na.c = 3\r\n"},
        {{{u"a.b", u"2"}}, u"a.b = 2\r\n"},
        {{{u"x", u"0"}, {u"a.b", u"2"}, {u"a.c", u"3"}, {u"d", u""}},
         u"x = 0\r\na.b = 2\r\na.c = 3\r\nd\r\n"},
        {{{u"a.b.c", u"1"}, {u"a.b.d", u"2"}, {u"a.e", u"3"}}, u"a.b.c = 1\r\na.b.d = 2\r\na.e = 3\r\n"},
        {{{u"a", u"1"}, {u"a.b.c", u"2"}, {u"a.b.d", u"3"}, {u"e", u"4"}},
         u"\r\na = 1\r\n{\r\n    b.c = 2\r\n    b.d = 3\r\n}\r\n\r\ne = 4\r\n"},
        {{{u"a", u""}, {u"a.b", u"1"}, {u"a.b.c", u"2"}},
         u"\r\na\r\n{\r\n    b = 1\r\n    {\r\n        c = 2\r\n    }\r\n}\r\n"},
        {{{u"a", u"1"}, {u"a", u"2"}}, u"a = 1\r\na = 2\r\n"},
    };
    // The default unsorted store is used, so the last case can hold the key a twice.
    for (const Case& c : cases) EXPECT_EQ(Written(c.entries), c.text);
}

TEST(TextTableWriter, QuotesEveryValueThatWouldNotReadBackBare) {
    // The two names straddle the length limit: 64 letters are written bare, 65 are quoted.
    const std::u16string name64(64, u'n'), name65(65, u'n');
    struct Case {
        std::u16string value;
        std::u16string written;
    };
    // A number stays bare only with digits on both sides of its point. Inside quotes, CR, LF, the
    // quote and the backslash are escaped, while a tab is written as it is.
    const Case cases[] = {
        {u"007", u"007"},
        {u"-3", u"-3"},
        {u"1.5", u"1.5"},
        {u"1.", u"\"1.\""},
        {u".5", u"\".5\""},
        {u"+", u"\"+\""},
        {name64, name64},
        {name65, u"\"" + name65 + u"\""},
        {u"中文", u"中文"},
        {u"a b", u"\"a b\""},
        {u"a.b", u"\"a.b\""},
        {u"x\r\ny", u"\"x\\r\\ny\""},
        {u"t\tq\"b\\", u"\"t\tq\\\"b\\\\\""},
        {u"(1)", u"\"(1)\""},
        {u"\u3000x", u"\"\u3000x\""},
    };
    for (const Case& c : cases) {
        std::u16string text = Written({{u"k", c.value}});
        EXPECT_EQ(text, u"k = " + c.written + u"\r\n");
        EXPECT_EQ(ReadBack(text), (TableEntries{{u"k", c.value}}));
    }
}

TEST(TextTableWriter, WhatItWritesReadsBackToTheSameEntries) {
    // The keys are already in ascending order, so the final comparison holds even if the store
    // sorts them.
    const TableEntries entries = {
        {u"app", u"on"},
        {u"app.window", u""},
        {u"app.window.height", u"480"},
        {u"app.window.title", u"工作区 \"main\"\r\n"},
        {u"app.window.width", u"640"},
        {u"app.x", u""},
        {u"app.x.y", u"-1.25"},
        {u"b", u"\\"},
        {u"b.c", u"'single'"},
        {u"ｆｕｌｌ", u"ｗｉｄｅ"},
    };
    CUniqueTextPropertyTable table;
    SetAll(*table.GetStore(), entries);
    CWString text;
    ASSERT_TRUE(table.GetStore()->WriteText(text, 0, table.GetStore()->GetCount(), nullptr, 0));
    CUniqueTextPropertyTable back;
    ASSERT_TRUE(back.LoadFromText(text.GetText()));
    EXPECT_EQ(EntriesOf(*back.GetStore()), entries);
}

TEST(TextTableWriter, SkippingBlockKeysDropsOnlyEntriesThatOwnABlock) {
    const TableEntries entries = {
        {u"g.a", u"1"}, {u"g.b", u"2"}, {u"h", u""}, {u"h.c", u"3"}, {u"h.d", u"4"}};
    std::u16string text = Written(entries, CTableStore::kUnique);
    CUniqueTextPropertyTable all, skipped;
    ASSERT_TRUE(all.LoadFromText(text.c_str()));
    // Only h owns a block here. There is no entry g, so g.a and g.b are written whole and both
    // stay; h.c and h.d keep their full keys although h is dropped.
    ASSERT_TRUE(skipped.LoadFromText(text.c_str(), true));
    EXPECT_EQ(EntriesOf(*all.GetStore()), entries);
    EXPECT_EQ(EntriesOf(*skipped.GetStore()),
              (TableEntries{{u"g.a", u"1"}, {u"g.b", u"2"}, {u"h.c", u"3"}, {u"h.d", u"4"}}));
}

TEST(TextTableWriter, RefusesKeysTheReaderCannotReadBack) {
    auto keyOfParts = [](int parts) {
        std::u16string key = u"k";
        for (int i = 1; i < parts; ++i) key += u".k";
        return key;
    };
    const std::u16string deepKey = keyOfParts(kMaxTableKeyParts + 1);
    // The key a.1 shows that the rule against a leading digit holds for later parts too, and
    // deepKey is one part over the limit.
    const std::u16string bad[] = {u"a b", u"1x", u".x",  u".Condition", u"a..b",
                                  u"a.",  u"",   u"x-y", u"a.1",        deepKey};
    for (const std::u16string& key : bad) {
        CNotSortedTableStore store;
        SetAll(store, {{u"ok", u"1"}, {key, u"v"}});
        CWString out;
        // The bad key stands second, after a good one, so the reported index must be 1 and the
        // text must be empty even though the first entry could be written.
        std::int64_t badIndex = -1;
        EXPECT_FALSE(store.WriteText(out, 0, 2, nullptr, 0, &badIndex))
            << std::string(key.begin(), key.end());
        EXPECT_EQ(badIndex, 1);
        EXPECT_TRUE(out.IsEmpty());
    }
    CNotSortedTableStore prefixed;
    SetAll(prefixed, {{u"p.a", u"1"}, {u"q.b", u"2"}});
    CWString out;
    EXPECT_TRUE(prefixed.WriteText(out, 0, 1, u"p.", 1));
    EXPECT_EQ(std::u16string(out.GetText()), u"    a = 1\r\n");
    // The key q.b does not start with the prefix p., so it has no short form in that block and the
    // whole range is refused.
    EXPECT_FALSE(prefixed.WriteText(out, 0, 2, u"p.", 1));

    // The deepest keys that may be written, all in nested blocks, still read back.
    std::u16string deepest = keyOfParts(kMaxTableKeyParts - 1);
    // The added .a or .b brings the key to exactly kMaxTableKeyParts parts, one fewer than the
    // refused deepKey.
    EXPECT_EQ(ReadBack(Written({{deepest + u".a", u"1"}, {deepest + u".b", u"2"}})).back(),
              (std::pair<std::u16string, std::u16string>{deepest + u".b", u"2"}));
}
