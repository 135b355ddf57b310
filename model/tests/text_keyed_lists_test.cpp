// Lists by text key in the flat table: every value found under its key in the order added, through the
// table's growth, and nothing under a key never added.
#include "model/text_keyed_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::u16string KeyText(int i) {
    std::u16string key = u"类";
    for (char c : std::to_string(i)) key += char16_t(c);
    return key;
}

TEST(TextKeyedLists, EveryKeyGivesItsValuesInOrderThroughGrowth) {
    // Key counts around the first sizes of the slot array (64, 128, ...), keys sharing long prefixes,
    // the empty key, and values of one key added far apart.
    for (int keyCount : {1, 31, 32, 33, 64, 65, 1000}) {
        std::vector<std::u16string> keys{u""};
        for (int i = 0; i < keyCount; ++i) keys.push_back(KeyText(i));
        TextKeyedLists<int> table;
        std::map<std::u16string, std::vector<int>> expected;
        for (int round = 0; round < 3; ++round)
            for (std::size_t k = 0; k < keys.size(); ++k)
                if ((k + round) % 2 == 0 || round == 0) {
                    const int value = round * 100000 + int(k);
                    table.Add(keys[k], value);
                    expected[keys[k]].push_back(value);
                }
        table.Finish();
        for (const auto& [key, values] : expected) {
            const auto found = table.Find(key);
            EXPECT_EQ(std::vector<int>(found.begin(), found.end()), values) << keyCount;
        }
        for (int i = keyCount; i < keyCount + 50; ++i) EXPECT_TRUE(table.Find(KeyText(i)).empty()) << keyCount;
        EXPECT_TRUE(table.Find(u"类").empty());
    }
}

TEST(TextKeyedLists, AnEmptyTableFindsNothing) {
    const TextKeyedLists<int> table;
    EXPECT_TRUE(table.Find(u"").empty());
    EXPECT_TRUE(table.Find(u"甲").empty());
}

}  // namespace
