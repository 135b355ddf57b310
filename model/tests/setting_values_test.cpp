// The plug-ins' setting values: every item under the group name, read back by kind.
#include "model/setting_values.h"

#include <gtest/gtest.h>

#include "base/tests/table_entries.h"
#include "base/tests/test_catalogue.h"
#include "base/text_property_table.h"

// Runs groups of settings through a text property table and back, checking both directions and the
// copy between groups. Saving writes each item as text under the group's name plus its own, a
// nested item taking a longer path such as android.more.level. Loading looks up the same names and
// converts the text by the item's kind. A colour keeps red in its low byte, so 0x0080FF is written
// as #FF8000.
TEST(SettingValues, EveryItemIsWrittenUnderTheGroupName) {
    CTestCatalogueMore group(u"android", u"");
    group.colour = 0x0080FF;
    CUniqueTextPropertyTable table;
    ASSERT_TRUE(SaveValuesToTable(group, table));
    EXPECT_EQ(EntriesOf(*table.GetStore()), (TableEntries{{u"android.colour", u"#FF8000"},
                                                          {u"android.count", u"10"},
                                                          {u"android.enabled", u"true"},
                                                          {u"android.more.level", u"3"},
                                                          {u"android.ratio", u"0.5"},
                                                          {u"android.title", u"默认"}}));

    CTestCatalogue bare(u"", u"");
    CUniqueTextPropertyTable bareTable;
    ASSERT_TRUE(SaveValuesToTable(bare, bareTable));
    // With an empty group name the keys carry no prefix or leading dot; count sits at position 1,
    // right after colour.
    EXPECT_EQ(bareTable.GetStore()->FindFirst(u"count"), 1);
}

TEST(SettingValues, LoadReadsEachKindAndKeepsAbsentItems) {
    CUniqueTextPropertyTable table;
    ASSERT_TRUE(table.LoadFromText(u"android { colour = \"#123456\" enabled title = \"\" more.level = -1 }"));
    CTestCatalogueMore group(u"android", u"");
    group.ratio = 2.0;
    // Set beforehand so that the last check of this load shows that loading clears the modified
    // flag.
    group.SetModified();
    EXPECT_TRUE(LoadValuesFromTable(group, table));
    EXPECT_EQ(group.colour, 0x563412);
    EXPECT_TRUE(group.enabled);  // an empty text reads true
    EXPECT_EQ(group.title, u"");
    EXPECT_EQ(group.level, -1);
    EXPECT_EQ(group.ratio, 2.0);
    EXPECT_EQ(group.count, 10);
    EXPECT_EQ(group.GetFlags() & CEditingPropTable::kFlagModified, 0u);

    // Unlike the empty text, "yes" reads as false, and a colour given as a plain number is taken
    // unchanged.
    ASSERT_TRUE(table.LoadFromText(u"android.enabled = yes android.colour = -1"));
    LoadValuesFromTable(group, table);
    EXPECT_FALSE(group.enabled);
    EXPECT_EQ(group.colour, -1);
}

TEST(SettingValues, CopyFromCopiesEveryItemBetweenGroupsOfOneName) {
    CTestCatalogueMore source(u"editor", u""), target(u"editor", u"");
    source.count = 99;
    source.colour = 0x0A0B0C;
    source.ratio = -0.25;
    source.enabled = false;
    source.title = u"复制";
    source.level = 12;
    target.CopyFrom(source);
    // Comparing the saved tables covers every item at once; the keys can only agree because both
    // groups are named editor.
    CUniqueTextPropertyTable fromSource, fromTarget;
    SaveValuesToTable(source, fromSource);
    SaveValuesToTable(target, fromTarget);
    EXPECT_EQ(EntriesOf(*fromTarget.GetStore()), EntriesOf(*fromSource.GetStore()));
}
