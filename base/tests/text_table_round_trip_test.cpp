// Text tables written and read back: every store kind gets back the same entries in the same order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/tests/table_entries.h"
#include "base/text_property_table.h"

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

}  // namespace
