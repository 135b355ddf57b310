// The image list box's entries: indexes, the full list, values and the grey state.
#include "ui/image_list_entries.h"

#include <gtest/gtest.h>

// Checks that entries keep their text, image, value and grey state, and that the limit holds. Each
// entry takes one block, so the block count shows whether a refused or cleared entry left anything
// behind.
TEST(ImageListEntries, AFullListRefusesAndTakesNoBlock) {
    CImageListEntries entries;
    entries.SetLimit(2);
    EXPECT_EQ(entries.AddItem(u"one", 0, 11), 0);
    EXPECT_EQ(entries.AddItem(u"two", -1, 22), 1);
    EXPECT_EQ(entries.GetBlocksInUse(), 2u);
    EXPECT_EQ(entries.AddItem(u"three", 2, 33), kListBoxErrorSpace);
    EXPECT_EQ(entries.GetBlocksInUse(), 2u);
    EXPECT_EQ(entries.GetCount(), 2);
    EXPECT_EQ(std::u16string(entries.GetText(1)), u"two");
    EXPECT_EQ(entries.GetEntry(1)->image, -1);

    // Clearing gives both blocks back, and indexes start from 0 again.
    entries.Clear();
    EXPECT_EQ(entries.GetBlocksInUse(), 0u);
    EXPECT_EQ(entries.AddItem(u"again", 0, 44), 0);
    EXPECT_EQ(entries.GetItemValue(0), 44u);
}

TEST(ImageListEntries, ValuesAndGreyState) {
    CImageListEntries entries;
    // A value with all 64 bits set must come back whole, neither shortened nor taken for an error.
    entries.AddItem(u"a", 0, 0xFFFFFFFFFFFFFFFFull);
    entries.AddItem(u"b", 1, 7);
    EXPECT_EQ(entries.GetItemValue(0), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(entries.GetItemValue(2), 0u);  // no such entry
    EXPECT_EQ(entries.GetItemValue(-1), 0u);

    // The steps build on each other: each starts from the state the previous one left.
    // SetItemEnabled returns true only when the state really changes.
    const struct {
        std::int64_t index;
        bool enabled;
        bool changed;
        bool greyAfter;
    } steps[] = {
        {1, true, false, false},                              // already enabled
        {1, false, true, true},    {1, false, false, true},   // already grey
        {1, true, true, false},    {5, false, false, false},  // no block
        {-1, false, false, false},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(entries.SetItemEnabled(s.index, s.enabled), s.changed) << s.index << s.enabled;
        EXPECT_EQ(entries.IsGrey(s.index), s.greyAfter) << s.index << s.enabled;
    }
    EXPECT_FALSE(entries.IsGrey(0));
}
