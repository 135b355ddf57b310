// Lists by text key in the flat table: every value found under its key in the order added, through the
// table's growth, and nothing under a key never added; look-ups taken in stages find the same.
#include "model/text_keyed_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <string>
#include <vector>

namespace {

std::u16string KeyText(int i) {
    std::u16string key = u"类";
    for (char c : std::to_string(i)) key += char16_t(c);
    return key;
}

// The table of every other key (the even places), each with its place as value and, at every
// secondEvery-th place, its negated place after it.
TextKeyedLists<int> EveryOtherKey(const std::vector<std::u16string>& keys, std::size_t secondEvery) {
    TextKeyedLists<int> table;
    for (std::size_t k = 0; k < keys.size(); k += 2) {
        table.Add(keys[k], int(k));
        if (k % secondEvery == 0) table.Add(keys[k], -int(k));
    }
    table.Finish();
    return table;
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

TEST(TextKeyedLists, AgreesWithAPlainMapOnRandomKeys) {
    // Short keys over three letters, so that many keys are prefixes of others and lists grow long;
    // each seed gives a different order of first use and a different growth history.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        const std::u16string letters = u"甲乙a";
        const auto randomKey = [&] {
            std::u16string key;
            for (std::uint32_t n = random() % 6; n > 0; --n) key += letters[random() % letters.size()];
            return key;
        };
        std::vector<std::u16string> keys;  // the table's keys are views: their texts stay here
        keys.reserve(4000);
        TextKeyedLists<int> table;
        std::map<std::u16string, std::vector<int>> expected;
        for (int v = 0; v < 4000; ++v) {
            keys.push_back(randomKey());
            table.Add(keys.back(), v);
            expected[keys.back()].push_back(v);
        }
        table.Finish();
        for (int q = 0; q < 2000; ++q) {
            const std::u16string key = randomKey();
            const auto found = table.Find(key);
            const auto it = expected.find(key);
            EXPECT_EQ(std::vector<int>(found.begin(), found.end()),
                      it == expected.end() ? std::vector<int>() : it->second)
                << seed;
            EXPECT_TRUE(table.Find(key + u"丙").empty()) << seed;
            TextKeyedLists<int>::StagedFind staged(table, key);
            staged.Advance();
            staged.Advance();
            const auto stagedFound = staged.Result();
            EXPECT_EQ(std::vector<int>(stagedFound.begin(), stagedFound.end()),
                      it == expected.end() ? std::vector<int>() : it->second)
                << seed;
        }
    }
}

TEST(TextKeyedLists, AnEmptyTableFindsNothing) {
    const TextKeyedLists<int> table;
    EXPECT_TRUE(table.Find(u"").empty());
    EXPECT_TRUE(table.Find(u"甲").empty());
    TextKeyedLists<int>::StagedFind staged(table, u"甲");
    staged.Advance();
    staged.Advance();
    EXPECT_TRUE(staged.Result().empty());
}

TEST(TextKeyedLists, StagedLookUpsInStepGiveWhatFindGives) {
    // Keys with one and with two values, keys never added and the empty key, looked up two at a time
    // in step, after every number of stages (a result asked for early, every stage taken, more
    // advances than stages); the lists are the table's own, not copies.
    std::vector<std::u16string> keys{u""};
    for (int i = 0; i < 300; ++i) keys.push_back(KeyText(i));
    const TextKeyedLists<int> table = EveryOtherKey(keys, 4);
    for (int stages : {0, 1, 2, 3}) {
        for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
            TextKeyedLists<int>::StagedFind first(table, keys[k]), second(table, keys[k + 1]);
            for (int s = 0; s < stages; ++s) {
                first.Advance();
                second.Advance();
            }
            for (const auto& [staged, key] : {std::pair{&first, &keys[k]}, std::pair{&second, &keys[k + 1]}}) {
                const auto found = staged->Result();
                const auto plain = table.Find(*key);
                EXPECT_EQ(found.data(), plain.data()) << stages << ' ' << k;
                EXPECT_EQ(found.size(), plain.size()) << stages << ' ' << k;
            }
        }
    }
}

TEST(TextKeyedLists, StagedCandidatesAreAListOfTheTable) {
    // Unchecked candidates, for asking for memory: nothing before the record is read; after it, a
    // present key's own list, and for a key never added either nothing or the whole list of a key that
    // shares its hash's low bits, never a part of a list or memory outside the values.
    std::vector<std::u16string> keys;
    for (int i = 0; i < 2000; ++i) keys.push_back(KeyText(i));
    const TextKeyedLists<int> table = EveryOtherKey(keys, 6);
    std::map<const int*, std::size_t> lists;  // the start and size of every key's list
    for (std::size_t k = 0; k < keys.size(); k += 2) lists[table.Find(keys[k]).data()] = table.Find(keys[k]).size();
    std::size_t answeredAbsent = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        TextKeyedLists<int>::StagedFind staged(table, keys[k]);
        EXPECT_TRUE(staged.Candidates().empty()) << k;
        staged.Advance();
        const auto candidates = staged.Candidates();
        if (k % 2 == 0) {
            EXPECT_EQ(candidates.data(), table.Find(keys[k]).data()) << k;
            EXPECT_EQ(candidates.size(), table.Find(keys[k]).size()) << k;
        } else if (!candidates.empty()) {
            ++answeredAbsent;
            const auto list = lists.find(candidates.data());
            ASSERT_NE(list, lists.end()) << k;
            EXPECT_EQ(candidates.size(), list->second) << k;
        }
        staged.Advance();
        EXPECT_EQ(staged.Candidates().data(), candidates.data()) << k;
    }
    // A thousand absent keys over a table of a thousand: hashes alike in their low 32 bits are rare.
    EXPECT_LT(answeredAbsent, std::size_t(10));
}

}  // namespace
