// Option catalogues in text tables: item texts by kind, key prefixes, saves of changed items only,
// copies between catalogues, and option files.
#include "base/editing_prop_table.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/tests/table_entries.h"
#include "base/tests/test_catalogue.h"
#include "base/text_property_table.h"
#include "tests/support/scratch_folder.h"

namespace {

// Saves into a fresh table, so the entries returned come from this one save. A failed save is
// reported but does not stop the test.
TableEntries Saved(const CEditingPropTable& catalogue, const WCHAR* outerPrefix, bool onlyChanged) {
    CUniqueTextPropertyTable table;
    EXPECT_TRUE(catalogue.SaveToTable(outerPrefix, table, onlyChanged));
    return EntriesOf(*table.GetStore());
}

// A missing key gives a marker instead of an empty text, because an empty text is a valid value
// and the two must stay distinguishable.
std::u16string ValueText(const TableEntries& entries, const std::u16string& key) {
    for (const auto& [k, v] : entries)
        if (k == key) return v;
    return u"<absent>";
}

// Binary mode keeps line ends untranslated, so a comparison covers the exact bytes. A file that
// cannot be opened gives an empty string, so callers must check first that the save succeeded.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const EDITING_PROP_ITEM kEmptyItems[] = {{.key = u""}};
// Getter, setter and argument are those of the test catalogue's count, so the key alone sets this
// item apart.
const EDITING_PROP_ITEM kBadItems[] = {
    PropItem({.arg = CTestCatalogue::kCount,
              .key = u"bad key",
              .getter = MakePropGetter(&CTestCatalogue::Get),
              .setter = MakePropSetter(&CTestCatalogue::Set)}),
    {},
};

// Catalogues with an empty item table, with none, and with an item whose key a table cannot hold.
struct Empty : CTestCatalogue {
    // Clone makes a new object with default values; it does not carry over the current ones.
    CEditingPropTable* Clone() const override { return new Empty; }
    void GetItemTables(CPropItemTables& tables) const override { tables.Add(kEmptyItems); }
};
struct NoTables : CTestCatalogue {
    CEditingPropTable* Clone() const override { return new NoTables; }
    void GetItemTables(CPropItemTables&) const override {}
};
struct BadKey : CTestCatalogue {
    CEditingPropTable* Clone() const override { return new BadKey; }
    void GetItemTables(CPropItemTables& tables) const override {
        // The valid tables go in first, so a save has already written their items when it meets
        // the refused key.
        CTestCatalogue::GetItemTables(tables);
        tables.Add(kBadItems);
    }
};

}  // namespace

TEST(CEditingPropTable, WritesEveryKindAsText) {
    CTestCatalogue catalogue;
    catalogue.count = -5;
    catalogue.colour = 0x563412;  // red 12, green 34, blue 56
    catalogue.ratio = 0.1;
    catalogue.enabled = false;
    catalogue.title = u"a \"b\"\r\n";
    // Quotes and the line break stand unescaped in the table.
    EXPECT_EQ(Saved(catalogue, nullptr, false), (TableEntries{{u"global.colour", u"#123456"},
                                                              {u"global.count", u"-5"},
                                                              {u"global.enabled", u"false"},
                                                              {u"global.ratio", u"0.1"},
                                                              {u"global.title", u"a \"b\"\r\n"}}));

    struct RealCase {
        double value;
        const char16_t* text;
    };
    // Reals are written with up to 15 significant digits and no trailing zeros: 1.0 / 3 gives
    // fifteen threes, and 1e300 takes the exponent form with an explicit sign.
    const RealCase reals[] = {
        {1e300, u"1E+300"}, {-2.5, u"-2.5"}, {1.0 / 3, u"0.333333333333333"}, {0, u"0"}};
    for (const RealCase& c : reals) {
        catalogue.ratio = c.value;
        EXPECT_EQ(ValueText(Saved(catalogue, nullptr, false), u"global.ratio"), c.text);
    }
}

TEST(CEditingPropTable, ReadsEachKindBack) {
    struct Case {
        const char16_t* key;
        const char16_t* text;
        std::int32_t count, colour;
        double ratio;
        bool enabled;
    };
    // Each row loads one key and lists all four values, so the other items must stay at their
    // defaults: 10, -1, 0.5 and true. Red is the lowest byte of a colour, so "#ff8000" becomes
    // 0x0080FF. A count skips leading blanks and stops at the first non-digit. An empty text
    // leaves enabled true, while "yes" gives false.
    const Case cases[] = {
        {u"colour", u"#123456", 10, 0x563412, 0.5, true},
        {u"colour", u"123456", 10, 0x563412, 0.5, true},
        {u"colour", u"#ff8000", 10, 0x0080FF, 0.5, true},
        {u"colour", u"-1", 10, -1, 0.5, true},
        {u"count", u" 12abc", 12, -1, 0.5, true},
        {u"ratio", u"1E+300", 10, -1, 1e300, true},
        {u"enabled", u"", 10, -1, 0.5, true},
        {u"enabled", u"yes", 10, -1, 0.5, false},
        {u"enabled", u"假", 10, -1, 0.5, false},
    };
    for (const Case& c : cases) {
        CTestCatalogue catalogue;
        CUniqueTextPropertyTable table;
        table.GetStore()->Set((u"global." + std::u16string(c.key)).c_str(), c.text);
        EXPECT_TRUE(catalogue.LoadFromTable(nullptr, table));
        EXPECT_EQ(catalogue.count, c.count) << static_cast<int>(c.text[0]);
        EXPECT_EQ(catalogue.colour, c.colour) << static_cast<int>(c.text[0]);
        EXPECT_DOUBLE_EQ(catalogue.ratio, c.ratio);
        EXPECT_EQ(catalogue.enabled, c.enabled);
    }
}

TEST(CEditingPropTable, ColoursRoundTripIncludingNotSet) {
    for (std::int32_t colour : {0x563412, 0xFFFFFF, 0, -1}) {
        CTestCatalogue source, target;
        source.colour = colour;
        // The target starts from a colour that is not among those tested, so a load that skipped
        // the item would be noticed. This matters most for -1, which is also the default.
        target.colour = 0x111111;
        CUniqueTextPropertyTable table;
        ASSERT_TRUE(source.SaveToTable(nullptr, table, false));
        target.LoadFromTable(nullptr, table);
        EXPECT_EQ(target.colour, colour);
    }
}

// Only non-empty parts are joined with dots, so an empty group name or a null or empty outer
// prefix leaves no stray dot in the key.
TEST(CEditingPropTable, KeyPrefixJoinsOuterPrefixAndGroupName) {
    CTestCatalogue global;
    CTestCatalogue bare(u"", u"");
    EXPECT_EQ(ValueText(Saved(global, u"ide", false), u"ide.global.count"), u"10");
    EXPECT_EQ(ValueText(Saved(global, u"", false), u"global.count"), u"10");
    EXPECT_EQ(ValueText(Saved(bare, u"ide", false), u"ide.count"), u"10");
    EXPECT_EQ(ValueText(Saved(bare, nullptr, false), u"count"), u"10");

    CUniqueTextPropertyTable table;
    // Both keys end in "global.count"; loading with the prefix "ide" must take 77 and not fall
    // back to the shorter key.
    table.GetStore()->Set(u"ide.global.count", u"77");
    table.GetStore()->Set(u"global.count", u"88");
    global.LoadFromTable(u"ide", table);
    EXPECT_EQ(global.count, 77);
}

TEST(CEditingPropTable, OnlyChangedSavesWriteWhatDiffersFromTheDefaults) {
    CTestCatalogueMore catalogue;
    EXPECT_EQ(Saved(catalogue, u"ide", true), TableEntries{});
    catalogue.title = u"changed";
    catalogue.level = 9;
    EXPECT_EQ(Saved(catalogue, u"ide", true),
              (TableEntries{{u"ide.global.more.level", u"9"}, {u"ide.global.title", u"changed"}}));
    catalogue.ratio = 0.5 + 1e-9;  // reals within 1e-6 count as unchanged
    EXPECT_EQ(Saved(catalogue, u"ide", true).size(), 2u);
    // A full save writes all six items, the five of the base catalogue and level, whether changed
    // or not.
    EXPECT_EQ(Saved(catalogue, u"ide", false).size(), 6u);
}

TEST(CEditingPropTable, LoadKeepsAbsentItemsAndEndsUnmodified) {
    CTestCatalogueMore catalogue;
    catalogue.count = 4;
    // Set by hand so that the flag check after the load proves that loading clears it.
    catalogue.SetModified();
    CUniqueTextPropertyTable parent, table;
    table.SetParent(&parent);
    parent.GetStore()->Set(u"global.more.level", u"8");
    // An empty text is a value like any other: it replaces the title, whereas count, found in
    // neither table, keeps its 4.
    table.GetStore()->Set(u"global.title", u"");
    EXPECT_TRUE(catalogue.LoadFromTable(nullptr, table));
    EXPECT_EQ(catalogue.count, 4);
    EXPECT_EQ(catalogue.level, 8);  // found in the parent table
    EXPECT_EQ(catalogue.title, u"");
    EXPECT_EQ(catalogue.GetFlags() & CEditingPropTable::kFlagModified, 0u);

    // A key that is not in the table and an empty key both return false, which lets a caller tell
    // "not found" from a value that was read.
    EXPECT_FALSE(catalogue.ParseValueText(kTestCatalogueItems[0], u"global.absent", table));
    EXPECT_FALSE(catalogue.ParseValueText(kTestCatalogueItems[0], u"", table));
}

// Items are copied only between catalogues with the same group name. The catalogue named "other"
// therefore still saves exactly what a newly made one does, although its items are of the same
// kinds.
TEST(CEditingPropTable, CopyFromWorksBetweenCataloguesOfOneGroupName) {
    CTestCatalogueMore source, same, other(u"other", u"");
    source.count = 1;
    source.colour = 0x123456;
    source.ratio = 2.5;
    source.enabled = false;
    source.title = u"copied 文本";
    source.level = 7;
    same.CopyFrom(source);
    other.CopyFrom(source);
    EXPECT_EQ(Saved(same, nullptr, false), Saved(source, nullptr, false));
    EXPECT_EQ(Saved(other, u"x", false), Saved(CTestCatalogueMore(u"other", u""), u"x", false));
}

TEST(CEditingPropTable, HasNoItemsWhenEveryTableIsEmpty) {
    EXPECT_TRUE(Empty().HasNoItems());
    EXPECT_TRUE(NoTables().HasNoItems());
    EXPECT_FALSE(CTestCatalogue().HasNoItems());
    // Having no items is not an error: the save inside Saved must still succeed and write nothing.
    EXPECT_EQ(Saved(Empty(), u"ide", false), TableEntries{});
}

TEST(CEditingPropTable, ItemKeysATextTableCannotHoldAreRefused) {
    CUniqueTextPropertyTable table;
    EXPECT_FALSE(BadKey().SaveToTable(nullptr, table, false));
    // A refused key makes the save return false but does not undo it: the five valid items written
    // before it stay in the table.
    EXPECT_EQ(table.GetStore()->GetCount(), 5);
    EXPECT_EQ(table.GetStore()->FindFirst(u"global.bad key"), -1);
}

// German number formatting uses a decimal comma, so ratio 1234.5678 would show a save or load that
// followed the process locale. The same catalogue is saved under both locales and the files
// compared byte by byte.
TEST(CEditingPropTable, OptionFilesSaveLoadAndKeepTheirBytesInAnyLocale) {
    ScratchFolder folder;
    CTestCatalogueMore source;
    source.colour = 0x0080FF;
    source.ratio = 1234.5678;
    source.title = u"标题 \"x\"";
    source.level = 0;

    CUniqueTextPropertyTable table;
    ASSERT_TRUE(source.SaveToTable(u"ide", table, true));
    ASSERT_TRUE(table.SaveFile(folder.File("c.cfg_w").c_str()));
    // Copied into a string because later setlocale calls may overwrite the text that the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is installed";
    CUniqueTextPropertyTable inGerman;
    // Results are kept in variables and asserted only after the locale is restored; an ASSERT
    // failing here would leave the test at once, with the German locale still set for the tests
    // that follow.
    bool savedInGerman =
        source.SaveToTable(u"ide", inGerman, true) && inGerman.SaveFile(folder.File("de.cfg_w").c_str());
    CUniqueTextPropertyTable loaded;
    bool loadedInGerman = loaded.LoadFile(folder.File("de.cfg_w").c_str());
    CTestCatalogueMore target;
    target.LoadFromTable(u"ide", loaded);
    std::setlocale(LC_ALL, previous.c_str());

    ASSERT_TRUE(savedInGerman && loadedInGerman);
    EXPECT_EQ(FileBytes(folder.OsFile("de.cfg_w")), FileBytes(folder.OsFile("c.cfg_w")));
    EXPECT_EQ(ValueText(EntriesOf(*loaded.GetStore()), u"ide.global.ratio"), u"1234.5678");
    // Both sides are full saves, so count, which the file leaves out as unchanged, must match
    // through the target's own default.
    EXPECT_EQ(Saved(target, nullptr, false), Saved(source, nullptr, false));
    EXPECT_EQ(loaded.GetStore()->FindFirst(u"ide.global.count"), -1);  // unchanged, not saved
}
