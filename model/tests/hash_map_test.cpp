// Chained hash maps: bucket placement, replacing and removing keys, the value clean-up, emptying.
#include "model/hash_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<std::uint64_t> gCleaned;
void RecordCleanup(std::uint64_t* value) { gCleaned.push_back(*value); }

class NumMapTest : public ::testing::Test {
protected:
    void SetUp() override { gCleaned.clear(); }
    CMNumHashMap<std::uint64_t> map;
};

TEST(HashNumberKeyTest, KnownBuckets) {
    const struct { std::uint64_t key, bucket; } cases[] = {{0, 2313}, {1, 1860}, {2, 1311}, {100, 712}};
    CMNumHashMap<void*> map;
    for (const auto& c : cases) {
        EXPECT_EQ(HashNumberKey(c.key, kHashMapBucketCount), c.bucket) << c.key;
        EXPECT_EQ(map.HashKey(c.key), c.bucket) << c.key;
    }
}

TEST_F(NumMapTest, SetFindAndReplace) {
    EXPECT_EQ(map.GetBucketCount(), kHashMapBucketCount);
    EXPECT_EQ(map.FindNode(7), nullptr);
    const std::uint64_t first = 70, second = 700;
    std::uint64_t* slot = map.SetAt(7, &first);
    EXPECT_EQ(*slot, 70u);
    map.SetValueCleanup(RecordCleanup);
    EXPECT_EQ(map.SetAt(7, &second), slot);  // the same node keeps the key
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(map.FindNode(7)->value, 700u);
    EXPECT_EQ(gCleaned, std::vector<std::uint64_t>{70});
    // A null value stands for 0.
    EXPECT_EQ(*map.SetAt(8, nullptr), 0u);
    EXPECT_EQ(map.GetCount(), 2);
}

TEST_F(NumMapTest, KeysSharingABucketStayApart) {
    // Enough keys that chains hold several nodes.
    const std::uint64_t n = 3 * kHashMapBucketCount;
    for (std::uint64_t k = 0; k < n; ++k) {
        const std::uint64_t v = k * 3;
        map.SetAt(k << 20, &v);
    }
    EXPECT_EQ(map.GetCount(), static_cast<std::int64_t>(n));
    for (std::uint64_t k = 0; k < n; k += 97) {
        ASSERT_NE(map.FindNode(k << 20), nullptr) << k;
        EXPECT_EQ(map.FindNode(k << 20)->value, k * 3);
    }
    // Removing from the middle of chains keeps the other nodes reachable.
    for (std::uint64_t k = 0; k < n; k += 2) EXPECT_TRUE(map.RemoveKey(k << 20));
    for (std::uint64_t k = 0; k < n; ++k) EXPECT_EQ(map.FindNode(k << 20) != nullptr, k % 2 == 1) << k;
    EXPECT_EQ(map.GetCount(), static_cast<std::int64_t>(n / 2));
}

TEST_F(NumMapTest, RemoveKey) {
    const std::uint64_t v = 5;
    map.SetAt(1, &v);
    map.SetValueCleanup(RecordCleanup);
    EXPECT_FALSE(map.RemoveKey(2));
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_TRUE(gCleaned.empty());
    EXPECT_TRUE(map.RemoveKey(1));
    EXPECT_FALSE(map.RemoveKey(1));
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(gCleaned, std::vector<std::uint64_t>{5});
}

TEST_F(NumMapTest, RemoveAllCleansEveryValueAndKeepsTheBuckets) {
    map.RemoveAll();
    EXPECT_EQ(map.GetBucketCount(), kHashMapBucketCount);
    map.SetValueCleanup(RecordCleanup);
    for (std::uint64_t k = 1; k <= 3; ++k) map.SetAt(k, &k);
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetBucketCount(), kHashMapBucketCount);
    EXPECT_EQ(gCleaned.size(), 3u);
    EXPECT_EQ(map.FindNode(2), nullptr);
    // The map is usable again after being emptied.
    const std::uint64_t v = 9;
    map.SetAt(2, &v);
    EXPECT_EQ(map.FindNode(2)->value, 9u);
}

TEST_F(NumMapTest, DestroyingAMapCleansEveryValue) {
    {
        CMNumHashMap<std::uint64_t> doomed;
        doomed.SetValueCleanup(RecordCleanup);
        for (std::uint64_t k = 1; k <= 3 * kHashMapBucketCount; k += kHashMapBucketCount) doomed.SetAt(k, &k);
        doomed.RemoveKey(1);  // a value already handed over is not handed over again
    }
    std::sort(gCleaned.begin(), gCleaned.end());
    const std::uint64_t n = kHashMapBucketCount;
    EXPECT_EQ(gCleaned, (std::vector<std::uint64_t>{1, 1 + n, 1 + 2 * n}));
}

// A 32-bit keyed map with a hash of its own: keys compare by their 32 bits.
class SmallKeyMap : public CMHashMap<std::int32_t, std::int64_t> {
public:
    std::uint64_t HashKey(std::int32_t key) const override { return static_cast<std::uint32_t>(key) % 7; }
};

TEST(HashMapTest, DerivedHashWithIntKeys) {
    SmallKeyMap map;
    const std::int64_t a = -1, b = 1LL << 40;
    map.SetAt(-5, &a);
    map.SetAt(6, &b);  // the same bucket as -5 under this hash
    ASSERT_EQ(map.HashKey(-5), map.HashKey(6));
    EXPECT_EQ(map.FindNode(-5)->value, -1);
    EXPECT_EQ(map.FindNode(6)->value, 1LL << 40);
    EXPECT_EQ(map.FindNode(9), nullptr);
}

TEST(HashSetTest, AddContainsRemove) {
    CMHashSet set;
    EXPECT_TRUE(set.Add(42));
    EXPECT_FALSE(set.Add(42));
    EXPECT_TRUE(set.Contains(42));
    EXPECT_FALSE(set.Contains(43));
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_TRUE(set.Remove(42));
    EXPECT_FALSE(set.Contains(42));
    EXPECT_EQ(set.GetCount(), 0);
}

}  // namespace
