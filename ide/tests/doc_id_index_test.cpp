// The document list's index by id: growing with the ids, finding nothing for unknown and removed ids,
// shrinking when the last ids go, starting over after Clear, and agreeing with a map on random changes.
#include "ide/solution/doc_id_index.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "ide/solution/com_doc_list.h"

namespace {

// Entries of ids 1 ... count, released at the end.
class DocIdIndexTest : public ::testing::Test {
protected:
    void MakeEntries(std::int64_t count) {
        for (std::int64_t id = 1; id <= count; ++id) entries.push_back(new CQuarrComDoc(id, u"\\a.q"));
    }
    void TearDown() override {
        for (CQuarrComDoc* entry : entries) entry->Release();
    }
    CQuarrComDoc* Entry(std::int64_t id) const { return entries[std::size_t(id - 1)]; }

    std::vector<CQuarrComDoc*> entries;
    CDocIdIndex index;
};

}  // namespace

TEST_F(DocIdIndexTest, FindsAddedIdsAndNothingElse) {
    MakeEntries(3);
    EXPECT_EQ(index.GetSlotCount(), 0u);
    for (const std::int64_t id : {0, 1, -1}) EXPECT_EQ(index.Find(id), nullptr) << id;
    EXPECT_TRUE(index.Add(1, Entry(1)));
    EXPECT_TRUE(index.Add(3, Entry(3)));  // a gap: id 2 stays empty
    EXPECT_EQ(index.GetSlotCount(), 3u);
    const struct {
        std::int64_t id;
        CQuarrComDoc* found;
    } cases[] = {{1, Entry(1)}, {2, nullptr}, {3, Entry(3)}, {4, nullptr}, {0, nullptr}, {-1, nullptr},
                 {INT64_MIN, nullptr}, {INT64_MAX, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(index.Find(c.id), c.found) << c.id;
}

TEST_F(DocIdIndexTest, AnIdTakenOrBelowOneIsRefused) {
    MakeEntries(2);
    EXPECT_TRUE(index.Add(1, Entry(1)));
    EXPECT_FALSE(index.Add(1, Entry(2)));  // the first entry of an id keeps it
    EXPECT_EQ(index.Find(1), Entry(1));
    EXPECT_FALSE(index.Add(0, Entry(2)));
    EXPECT_FALSE(index.Add(-5, Entry(2)));
    EXPECT_EQ(index.Find(0), nullptr);
    EXPECT_EQ(index.GetSlotCount(), 1u);
}

TEST_F(DocIdIndexTest, RemoveForgetsOnlyTheIndexedEntryAndDropsEmptySlotsAtTheEnd) {
    MakeEntries(4);
    for (std::int64_t id = 1; id <= 4; ++id) ASSERT_TRUE(index.Add(id, Entry(id)));
    index.Remove(2, Entry(3));  // not the entry of id 2: kept
    EXPECT_EQ(index.Find(2), Entry(2));
    index.Remove(9, Entry(1));  // beyond the end
    index.Remove(0, Entry(1));
    EXPECT_EQ(index.GetSlotCount(), 4u);

    index.Remove(2, Entry(2));  // within: the slot stays, empty
    EXPECT_EQ(index.Find(2), nullptr);
    EXPECT_EQ(index.GetSlotCount(), 4u);
    index.Remove(4, Entry(4));  // the last: dropped
    EXPECT_EQ(index.GetSlotCount(), 3u);
    index.Remove(3, Entry(3));  // the last again, and the empty slot before it
    EXPECT_EQ(index.GetSlotCount(), 1u);
    EXPECT_EQ(index.Find(1), Entry(1));
    EXPECT_EQ(index.Find(3), nullptr);

    EXPECT_TRUE(index.Add(2, Entry(2)));  // an id removed may be indexed again
    EXPECT_EQ(index.Find(2), Entry(2));
    index.Remove(1, Entry(1));
    index.Remove(2, Entry(2));
    EXPECT_EQ(index.GetSlotCount(), 0u);
    EXPECT_EQ(index.Find(1), nullptr);
}

TEST_F(DocIdIndexTest, ClearEmptiesAndIdsStartOverFromOne) {
    MakeEntries(3);
    for (std::int64_t id = 1; id <= 3; ++id) ASSERT_TRUE(index.Add(id, Entry(id)));
    index.Clear();
    EXPECT_EQ(index.GetSlotCount(), 0u);
    for (std::int64_t id = 1; id <= 3; ++id) EXPECT_EQ(index.Find(id), nullptr) << id;
    EXPECT_TRUE(index.Add(1, Entry(3)));  // id 1 again, for another entry
    EXPECT_EQ(index.Find(1), Entry(3));
    EXPECT_EQ(index.Find(2), nullptr);
}

TEST_F(DocIdIndexTest, AgreesWithAMapOnRandomAddsAndRemoves) {
    constexpr std::int64_t kIds = 300;
    MakeEntries(kIds);
    std::map<std::int64_t, CQuarrComDoc*> plain;
    std::mt19937 random(65);
    std::uniform_int_distribution<std::int64_t> pick(-2, kIds + 2);
    for (int step = 0; step < 20000; ++step) {
        const std::int64_t id = pick(random);
        CQuarrComDoc* entry = id >= 1 && id <= kIds ? Entry(id) : Entry(1);
        switch (random() % 7) {
            case 0:  // the whole index emptied, now and then
                if (random() % 50 == 0) {
                    index.Clear();
                    plain.clear();
                }
                break;
            case 1:
            case 2:
            case 3: {
                const bool added = id >= 1 && !plain.count(id);
                EXPECT_EQ(index.Add(id, entry), added) << id;
                if (added) plain[id] = entry;
                break;
            }
            default: {
                const auto found = plain.find(id);
                // Half the removes name another entry than the id's, which must change nothing.
                const CQuarrComDoc* named = random() % 2 ? entry : entry == Entry(1) ? Entry(2) : Entry(1);
                index.Remove(id, named);
                if (found != plain.end() && found->second == named) plain.erase(found);
            }
        }
        const auto found = plain.find(id);
        ASSERT_EQ(index.Find(id), found == plain.end() ? nullptr : found->second) << "step " << step;
        ASSERT_EQ(index.GetSlotCount(), plain.empty() ? 0u : std::size_t(plain.rbegin()->first)) << step;
    }
    for (std::int64_t id = -2; id <= kIds + 2; ++id) {
        const auto found = plain.find(id);
        EXPECT_EQ(index.Find(id), found == plain.end() ? nullptr : found->second) << id;
    }
}
