// The packed pinyin table: the loader's checks on blobs, the component table, and the pinyin helper and
// readings on the table the plug-in carries.
#include "pinyin/pinyin_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pinyin/icpy_com_lib_plugin.h"
#include "pinyin/pinyin_component_table.h"

namespace {

// A table blob of the given size whose header says magic and n.
std::vector<BYTE> Blob(std::int64_t size, std::int32_t magic = kPinyinTableMagic, std::int32_t n = 0) {
    // The vector starts zero-filled, so bytes beyond the header are zero whatever the count says.
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    // The low byte goes first: a count of 2 becomes the bytes 2, 0, 0, 0. The bound on size lets
    // blobs shorter than the header be built without writing past the end; at size 7 the second
    // loop stops after byte 6.
    for (int b = 0; b < 4 && b < size; ++b) bytes[b] = static_cast<BYTE>(magic >> (8 * b));
    for (int b = 0; b < 4 && b + 4 < size; ++b) bytes[b + 4] = static_cast<BYTE>(n >> (8 * b));
    return bytes;
}

// Loads the shared plug-in's table on first use and reuses it afterwards, so the tests work in
// whatever order they run. The check is EXPECT because a fatal ASSERT cannot stand in a function
// that returns a value.
const CPinyinTable& CarriedTable() {
    CICPYComLibPlugin& plugin = PinyinPlugin();
    if (!plugin.GetPinyinTable().IsLoaded()) {
        EXPECT_EQ(plugin.LoadPinyinTable(), 1);
    }
    return plugin.GetPinyinTable();
}

// Appends to one string, so what a mode puts between characters shows in the result as well as the
// text of each character.
std::u16string Appended(std::u16string_view chars, int mode) {
    CWString out;
    for (char16_t ch : chars) CarriedTable().AppendPinyin(ch, out, mode);
    return out.GetText();
}

}  // namespace

TEST(PinyinTable, LoaderRefusesMalformedBlobs) {
    const std::int64_t base = kPinyinRecordsOffset;
    // The accepted sizes are base + 6 * count, hence base + 12 for two records. The negative count
    // is paired with base - 6, which satisfies that sum for -1, so the size alone cannot refuse
    // it. The wrong magic stands in a blob of a valid size for the same reason: one fault per
    // case.
    const struct {
        const char* what;
        std::vector<BYTE> blob;
        bool loads;
    } cases[] = {
        {"no records", Blob(base), true},
        {"two records", Blob(base + 12, kPinyinTableMagic, 2), true},
        {"one byte more", Blob(base + 1), false},
        {"one byte less", Blob(base - 1), false},
        {"one byte more with records", Blob(base + 13, kPinyinTableMagic, 2), false},
        {"one byte less with records", Blob(base + 11, kPinyinTableMagic, 2), false},
        {"negative count", Blob(base - 6, kPinyinTableMagic, -1), false},
        {"wrong magic", Blob(base, 0x663A901F), false},
        {"empty", Blob(0), false},
        {"seven bytes", Blob(7), false},
        {"header only", Blob(8), false},
    };
    for (const auto& c : cases) {
        // A fresh table for each case, so that IsLoaded answers for this blob and not for an
        // earlier one that loaded.
        CPinyinTable table;
        EXPECT_EQ(
            table.Load(c.blob.empty() ? nullptr : c.blob.data(), static_cast<std::int64_t>(c.blob.size())),
            c.loads)
            << c.what;
        EXPECT_EQ(table.IsLoaded(), c.loads) << c.what;
    }
    // A null pointer is refused even with a valid size, and the refusal leaves the same table able
    // to load a good blob next.
    std::vector<BYTE> blob = Blob(base);
    CPinyinTable table;
    EXPECT_FALSE(table.Load(nullptr, base));
    EXPECT_TRUE(table.Load(blob.data(), base));
    EXPECT_EQ(table.GetRecordCount(), 0);
}

TEST(PinyinTable, ComponentsAreFoundByIdAndIdFiftyFiveIsU) {
    // The rows sit on the edges of the kinds: ids 23 and 24 part kind 1 from kind 2, and 35 and 36
    // part kind 2 from kind 3. Ids 0 and 56 lie just outside the range 1 to 55.
    const struct {
        std::int32_t id;
        const char* text;  // null: not found
        int kind;
    } cases[] = {{1, "zh", 1},    {10, "n", 1},     {23, "w", 1},    {24, "ang", 2}, {30, "er", 2},
                 {35, "e", 2},    {36, "uang", 3},  {39, "ing", 3},  {48, "ue", 3},  {55, "u", 3},
                 {0, nullptr, 0}, {56, nullptr, 0}, {-1, nullptr, 0}};
    for (const auto& c : cases) {
        const PinyinComponent* row = FindPinyinComponent(c.id);
        EXPECT_EQ(row != nullptr, c.text != nullptr) << c.id;
        // For the ids expected to be missing this is the normal way out; for the others the check
        // above has already failed and there is no row to read.
        if (!row) continue;
        EXPECT_STREQ(row->text, c.text);
        EXPECT_EQ(row->kind, c.kind);
        // The length leaves out the terminating null: 4 for "uang".
        EXPECT_EQ(row->length, static_cast<std::int64_t>(std::string(c.text).size()));
        EXPECT_EQ(PinyinComponentKind(c.id), c.kind);
    }
}

TEST(PinyinTable, CarriedTableFollowsTheSizeRule) {
    // Must be 1 also when CarriedTable has loaded the table earlier in the process, as happens
    // when the tests run in another order.
    ASSERT_EQ(PinyinPlugin().LoadPinyinTable(), 1);
    const std::int64_t count = PinyinPlugin().GetPinyinTable().GetRecordCount();
    EXPECT_GT(count, 0);
    // The same size rule the loader tests use, here held against the file on disk: offset plus
    // record size times count, with no bytes left over.
    EXPECT_EQ(kPinyinRecordsOffset + kPinyinRecordBytes * count,
              static_cast<std::int64_t>(std::filesystem::file_size(QUARR_PINYIN_TABLE_FILE)));
}

TEST(PinyinTable, AppendsTheLeadingComponentOfThePrimaryReading) {
    // Only the first component of a reading is appended, so 中 gives "zh" and not the whole
    // syllable; 安 has no initial, and its first component is "an". The underscore stands between
    // appended components, not before the first. Mode 7 is none of the named modes and gives the
    // same text as plain. In "安a中" the letter appends nothing and leaves no second underscore.
    const struct {
        std::u16string chars;
        int mode;
        std::u16string expected;
    } cases[] = {
        {u"中国", CPinyinTable::kModeUnderscore, u"zh_g"},
        {u"中国", CPinyinTable::kModeCapital, u"ZhG"},
        {u"中国", CPinyinTable::kModePlain, u"zhg"},
        {u"中国", 7, u"zhg"},
        {u"安", CPinyinTable::kModeCapital, u"An"},
        {u"爱", CPinyinTable::kModeCapital, u"Ai"},
        {u"二", CPinyinTable::kModeCapital, u"Er"},
        {u"了", CPinyinTable::kModePlain, u"l"},
        {u"长", CPinyinTable::kModePlain, u"ch"},
        {u"重", CPinyinTable::kModePlain, u"ch"},
        {u"和", CPinyinTable::kModePlain, u"h"},
        {u"行", CPinyinTable::kModePlain, u"h"},
        {u"安a中", CPinyinTable::kModeUnderscore, u"an_zh"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Appended(c.chars, c.mode), c.expected) << c.mode;
    }
}

TEST(PinyinTable, CharactersWithoutReadingAppendNothing) {
    // 0x4DFF and 0x4E00 are neighbours, and only the second has a reading. 0x9FA1 to 0x9FA5 and
    // the code after them append nothing.
    const struct {
        char16_t ch;
        int result;
    } cases[] = {{0x4DFF, 0}, {0x9FA6, 0}, {0x9FA1, 0}, {0x9FA2, 0}, {0x9FA3, 0},
                 {0x9FA4, 0}, {0x9FA5, 0}, {0x4E00, 1}, {u'a', 0},   {0xFFFF, 0}};
    for (const auto& c : cases) {
        // The text is not empty beforehand, so an underscore written before the reading is found
        // to be missing would show up as "x_".
        CWString out(u"x");
        EXPECT_EQ(CarriedTable().AppendPinyin(c.ch, out, CPinyinTable::kModeUnderscore), c.result)
            << static_cast<int>(c.ch);
        if (!c.result) {
            EXPECT_EQ(std::u16string(out.GetText()), u"x");
        }
    }
    // 中 has a reading in the carried table, so the 0 here can come only from the table not being
    // loaded.
    CPinyinTable unloaded;
    CWString out;
    EXPECT_EQ(unloaded.AppendPinyin(u'中', out, CPinyinTable::kModePlain), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(PinyinTable, ReadingWordsStoreUmlautAsU) {
    // A word holds the id of the first component in its low byte and that of the second in its
    // high byte: 0x2801 is 1 | 40 << 8, "zh" followed by component 40. 安 is 0x001A, component 26
    // with a zero high byte, as it has a single component. 局, 绿 and 女 end in id 55, "u", and 略 in
    // id 48, "ue".
    const struct {
        char16_t ch;
        std::uint16_t primary;
    } cases[] = {
        {u'中', 0x2801},       {u'安', 0x001A},       {u'局', 15 | 55 << 8}, {u'绿', 11 | 55 << 8},
        {u'女', 10 | 55 << 8}, {u'略', 11 | 48 << 8}, {u'国', 12 | 53 << 8},
    };
    for (const auto& c : cases) {
        std::uint16_t words[kPinyinMaxReadings];
        // Fatal on failure, because words is uninitialised and may be read only after a reading
        // was stored.
        ASSERT_GE(CarriedTable().GetReadings(c.ch, words), 1) << static_cast<int>(c.ch);
        EXPECT_EQ(words[0], c.primary) << static_cast<int>(c.ch);
    }
    // Several readings: the primary first, at most three, none repeated.
    std::uint16_t words[kPinyinMaxReadings];
    ASSERT_EQ(CarriedTable().GetReadings(u'长', words), 2);
    // 1 is "zh" and 24 is "ang": the second reading of 长, while its primary one begins with "ch".
    EXPECT_EQ(words[1], 1 | 24 << 8);
    ASSERT_EQ(CarriedTable().GetReadings(u'和', words), 3);
    EXPECT_EQ(words[0], 14 | 35 << 8);
}
