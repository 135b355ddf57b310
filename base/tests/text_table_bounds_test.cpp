// Hostile text tables: "#" references that copy values into each other are bounded per value and per
// text, and a text refused for its cost leaves the table as it was and names the line.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "base/text_property_table.h"
#include "base/text_table_lex.h"
#include "port/text_codec.h"
#include "tests/support/scratch_folder.h"

namespace {

// 'a = "x"', then lines that each double a: line n holds 2^(n-1) units.
std::string DoublingTable(int lines) {
    std::string text = "a = \"x\"\n";
    for (int i = 1; i < lines; ++i) text += "a = #a + #a\n";
    return text;
}

std::unique_ptr<CTextPropertyTable> NewTable(int kind) {
    if (kind == CTableStore::kSorted) return std::make_unique<CSortedTextPropertyTable>();
    if (kind == CTableStore::kUnique) return std::make_unique<CUniqueTextPropertyTable>();
    return std::make_unique<CNotSortedTextPropertyTable>();
}

std::u16string Wide(const std::string& text) { return Utf8ToUtf16(text.data(), text.size()); }

// The first doubling line whose value passes the per-value bound.
constexpr std::int64_t kFirstRefusedLine = 21;
static_assert((std::int64_t{1} << (kFirstRefusedLine - 1)) * 2 > kMaxReferencedValueBytes &&
              (std::int64_t{1} << (kFirstRefusedLine - 2)) * 2 <= kMaxReferencedValueBytes);

}  // namespace

TEST(HostileFiles, ReferencesThatDoubleAValueAreRefusedQuicklyAndLeaveTheTableAlone) {
    for (int kind : {CTableStore::kNotSorted, CTableStore::kSorted, CTableStore::kUnique}) {
        std::unique_ptr<CTextPropertyTable> table = NewTable(kind);
        ASSERT_TRUE(table->LoadFromText(u"keep = 1\nother = \"two\"\n"));
        const std::u16string text = Wide(DoublingTable(40));
        std::int64_t line = -1;
        // Processor time, so that other work on a busy machine does not count; a first load untimed, so
        // that the process's first touch of fresh memory does not count either.
        std::int64_t firstLine = -1;
        EXPECT_FALSE(NewTable(kind)->LoadFromText(text.c_str(), false, &firstLine));
        const std::clock_t start = std::clock();
        EXPECT_FALSE(table->LoadFromText(text.c_str(), false, &line)) << kind;
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_LT(seconds, 0.1) << kind;
        EXPECT_EQ(line, kFirstRefusedLine) << kind;
        EXPECT_EQ(firstLine, kFirstRefusedLine) << kind;
        ASSERT_EQ(table->GetStore()->GetCount(), 2) << kind;
        EXPECT_EQ(std::u16string(table->GetValue(u"keep", u"")), u"1") << kind;
        EXPECT_EQ(std::u16string(table->GetValue(u"other", u"")), u"two") << kind;
    }
}

TEST(HostileFiles, TheBoundsLetRealValuesThroughAndCountEveryCopyOfAText) {
    CUniqueTextPropertyTable table;
    std::int64_t line = -1;
    // Up to the bound: a value of exactly 1 MiB is read.
    const std::u16string atBound = Wide(DoublingTable(kFirstRefusedLine - 1));
    ASSERT_TRUE(table.LoadFromText(atBound.c_str(), false, &line));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(std::char_traits<char16_t>::length(table.GetValue(u"a", u"")) * 2,
              static_cast<std::size_t>(kMaxReferencedValueBytes));
    // Every value stays within its bound, but the copies of the whole text do not.
    std::string copies = DoublingTable(kFirstRefusedLine - 1);
    const int copyLines = static_cast<int>(kMaxTextReferenceBytes / kMaxReferencedValueBytes) + 2;
    for (int i = 0; i < copyLines; ++i) copies += "b = #a\n";
    ASSERT_TRUE(table.LoadFromText(u"keep = 1"));
    EXPECT_FALSE(table.LoadFromText(Wide(copies).c_str(), false, &line));
    EXPECT_GT(line, kFirstRefusedLine - 1);
    EXPECT_LE(line, kFirstRefusedLine - 1 + copyLines);
    EXPECT_EQ(std::u16string(table.GetValue(u"keep", u"")), u"1");
    EXPECT_EQ(table.GetValue(u"b", nullptr), nullptr);
    // A plain parse failure keeps the old rule: what came before the fault stays, no line is named.
    EXPECT_FALSE(table.LoadFromText(u"c = 1\nd = #missing\n", false, &line));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(std::u16string(table.GetValue(u"c", u"")), u"1");
}

TEST(HostileFiles, AFileRefusedForItsReferencesNamesTheLine) {
    ScratchFolder folder;
    std::ofstream(folder.OsFile("double.cfg_w"), std::ios::binary) << "; a comment line first\n"
                                                                   << DoublingTable(40);
    CNotSortedTextPropertyTable table;
    ASSERT_TRUE(table.LoadFromText(u"keep = 1"));
    std::int64_t line = 0;
    EXPECT_FALSE(table.LoadFile(folder.File("double.cfg_w").c_str(), &line));
    EXPECT_EQ(line, kFirstRefusedLine + 1);
    EXPECT_EQ(std::u16string(table.GetValue(u"keep", u"")), u"1");
}
