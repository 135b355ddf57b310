// Text tables written and read back: every store kind gets back the same entries in the same order, and
// references inside deep blocks resolve within the bound on key parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/tests/table_entries.h"
#include "base/text_property_table.h"
#include "base/text_table_lex.h"

namespace {

std::unique_ptr<CTextPropertyTable> NewTable(int kind) {
    switch (kind) {
        case CTableStore::kSorted:
            return std::make_unique<CSortedTextPropertyTable>();
        case CTableStore::kUnique:
            return std::make_unique<CUniqueTextPropertyTable>();
        default:
            return std::make_unique<CNotSortedTextPropertyTable>();
    }
}

std::string Narrow(const WCHAR* text) {
    std::string out;
    for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

TEST(TextTableRoundTrip, EveryStoreKindReadsBackTheSameEntries) {
    const TableEntries cases[] = {
        {{u"a", u"v"}, {u"x", u"1"}, {u"a.b", u"2"}, {u"a.c", u"3"}},  // the head's value stays
        {{u"a.b", u"2"}, {u"a.c", u"3"}, {u"a", u"v"}},
        {{u"a.b", u"2"}, {u"a", u"v"}, {u"a.c", u"3"}},
        {{u"a.b", u"2"}, {u"a.c", u"3"}},  // no entry "a" appears
        {{u"a", u"1"}, {u"a.b", u"2"}, {u"a", u"3"}, {u"a.c", u"4"}},
        {{u"a", u""}, {u"a.b", u""}, {u"a.b.c", u"x y"}, {u"a.d.e", u"5"}, {u"a.d.f", u""}},
        {{u"p.q.r", u"1"}, {u"p", u"2"}, {u"p.q", u"3"}, {u"p.q.s", u"4"}, {u"t", u"\"\r\n"}},
    };
    for (int kind : {CTableStore::kNotSorted, CTableStore::kSorted, CTableStore::kUnique}) {
        for (const TableEntries& entries : cases) {
            auto table = NewTable(kind);
            SetAll(*table->GetStore(), entries);
            CWString text;
            ASSERT_TRUE(table->GetStore()->WriteText(text, 0, table->GetStore()->GetCount(), nullptr, 0));
            auto back = NewTable(kind);
            ASSERT_TRUE(back->LoadFromText(text.GetText())) << Narrow(text.GetText());
            EXPECT_EQ(EntriesOf(*back->GetStore()), EntriesOf(*table->GetStore())) << "kind " << kind << "\n"
                                                                                   << Narrow(text.GetText());
        }
    }
}

// Blocks nested `levels` deep under the keys k.k...; the innermost block holds "r = #x", and "x = 1"
// stands at the outermost level.
std::u16string NestedText(int levels) {
    std::u16string text = u"x = 1\n";
    for (int i = 0; i < levels; ++i) text += u"k {\n";
    text += u"r = #x\n";
    for (int i = 0; i < levels; ++i) text += u"}\n";
    return text;
}

TEST(TextTableRoundTrip, ReadKeysHaveAtMostAsManyPartsAsWritten) {
    for (int levels : {kMaxTableKeyParts - 1, kMaxTableKeyParts}) {
        CNotSortedTextPropertyTable table;
        const bool read = table.LoadFromText(NestedText(levels).c_str());
        EXPECT_EQ(read, levels < kMaxTableKeyParts) << levels;
        if (!read) continue;
        std::u16string key;
        for (int i = 0; i < levels; ++i) key += u"k.";
        key += u"r";
        EXPECT_EQ(std::u16string(table.GetValue(key.c_str(), u"none")), u"1");  // found at the top
        CWString text;
        EXPECT_TRUE(table.GetStore()->WriteText(text, 0, table.GetStore()->GetCount(), nullptr, 0));
    }
}

// In a block with prefix 'a.b.', '#x' takes 'a.b.x' before 'a.x' before 'x'.
TEST(TextTableRoundTrip, ReferencesTakeTheNearestPrefixFirst) {
    const struct {
        const char16_t* text;
        const char16_t* value;
    } cases[] = {
        {u"x = 1, a { x = 2, b { x = 3, r = #x } }", u"3"},
        {u"x = 1, a { x = 2, b { r = #x } }", u"2"},
        {u"x = 1, a { b { r = #x } }", u"1"},
        {u"xx = 1, a { b { r = #x } }", nullptr},
        {u"a { x = 2 } a.b { r = #x }", u"2"},
    };
    for (const auto& c : cases) {
        CSortedTextPropertyTable table;
        EXPECT_EQ(table.LoadFromText(c.text), c.value != nullptr) << Narrow(c.text);
        if (c.value) {
            EXPECT_EQ(std::u16string(table.GetValue(u"a.b.r", u"none")), c.value) << Narrow(c.text);
        }
    }
}

}  // namespace
