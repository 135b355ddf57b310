// Chained hash maps: bucket placement, replacing and removing keys, the value clean-up, emptying, and the
// growth of the bucket array with the number of keys.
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

TEST(HashMapBucketCountTest, GrowsThroughPrimesAboutFourTimesLarger) {
    std::int64_t count = kHashMapBucketCount;
    for (int step = 0; step < 9; ++step) {
        const std::int64_t next = NextHashMapBucketCount(count);
        EXPECT_GT(next, 3 * count) << count;
        EXPECT_LT(next, 5 * count) << count;
        for (std::int64_t d = 2; d * d <= next; ++d) ASSERT_NE(next % d, 0) << next << " divisible by " << d;
        count = next;
    }
    EXPECT_EQ(NextHashMapBucketCount(count), count);  // the largest count stays
}

TEST_F(NumMapTest, GrowsPastItsLoadLimitAndKeepsEveryKey) {
    map.SetValueCleanup(RecordCleanup);
    const std::uint64_t limit = kHashMapMaxLoad * kHashMapBucketCount;
    for (std::uint64_t k = 1; k <= limit; ++k) map.SetAt(k, &k);
    EXPECT_EQ(map.GetBucketCount(), kHashMapBucketCount);
    const std::uint64_t one = 1;
    std::uint64_t* slot = map.SetAt(limit + 1, &one);
    EXPECT_EQ(map.GetBucketCount(), NextHashMapBucketCount(kHashMapBucketCount));
    EXPECT_EQ(*slot, 1u);
    EXPECT_EQ(map.FindNode(limit + 1)->value, 1u);
    // Far past the first growth: every key is found under the new counts, and removal still works.
    const std::uint64_t n = 100000;
    for (std::uint64_t k = limit + 2; k <= n; ++k) map.SetAt(k, &k);
    EXPECT_EQ(map.GetBucketCount(), 65521);
    EXPECT_EQ(map.GetCount(), static_cast<std::int64_t>(n));
    for (std::uint64_t k = 2; k <= n; ++k) {
        if (k == limit + 1) continue;
        ASSERT_NE(map.FindNode(k), nullptr) << k;
        ASSERT_EQ(map.FindNode(k)->value, k);
    }
    EXPECT_TRUE(gCleaned.empty());  // growing drops no value
    EXPECT_TRUE(map.RemoveKey(n / 2));
    EXPECT_EQ(map.FindNode(n / 2), nullptr);
    // Emptying hands every other value over once and starts again at the first bucket count.
    map.RemoveAll();
    EXPECT_EQ(gCleaned.size(), n);
    EXPECT_EQ(map.GetBucketCount(), kHashMapBucketCount);
    EXPECT_EQ(map.FindNode(7), nullptr);
    map.SetAt(7, &one);
    EXPECT_EQ(map.FindNode(7)->value, 1u);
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
    // A hash that ignores the bucket count keeps working when the map grows.
    for (std::int32_t k = 0; k < 5 * kHashMapBucketCount; ++k) {
        const std::int64_t v = k;
        map.SetAt(k + 100, &v);
    }
    EXPECT_GT(map.GetBucketCount(), kHashMapBucketCount);
    EXPECT_EQ(map.FindNode(-5)->value, -1);
    EXPECT_EQ(map.FindNode(6)->value, 1LL << 40);
    EXPECT_EQ(map.FindNode(100 + 12345)->value, 12345);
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
