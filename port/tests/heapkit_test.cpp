// The memory pool: block pool reuse and regions, the shared constant-text pool.
#include "port/heapkit/heapkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

TEST(HeapKit, ReallocKeepsContentAndNeverReturnsNull) {
    auto* p = static_cast<char*>(_MAllocMemory(4));
    std::memcpy(p, "abc", 4);
    p = static_cast<char*>(MReallocMemory(p, 1 << 20));
    EXPECT_STREQ(p, "abc");
    MFreeMemory(p);
    EXPECT_EQ(_MAllocMemory_MaybeRetNull(std::size_t(1) << 62), nullptr);
}

TEST(HeapKit, BlockPoolReusesFreedBlocksAndFreesAll) {
    CBlockPoolMem pool(24, 4);
    std::vector<void*> blocks;
    for (int i = 0; i < 12; ++i) blocks.push_back(pool.AllocBlock());  // three full regions
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), 12u);
    for (void* b : blocks) std::memset(b, 0xAB, 24);  // every block is fully writable
    pool.FreeBlock(blocks[3]);
    EXPECT_EQ(pool.AllocBlock(), blocks[3]);  // no region has room but the one given back to
    EXPECT_EQ(pool.GetUsedCount(), 12u);
    pool.FreeAll();
    EXPECT_EQ(pool.GetUsedCount(), 0u);
    EXPECT_NE(pool.AllocBlock(), nullptr);
}

TEST(HeapKit, BlockPoolFillsEveryRegionWithRoomBeforeMakingOne) {
    CBlockPoolMem pool(24, 4);
    std::vector<void*> blocks;
    for (int i = 0; i < 400; ++i) blocks.push_back(pool.AllocBlock());  // a hundred full regions
    std::set<void*> freed;
    for (std::size_t i = 5; i < blocks.size(); i += 8) {  // one block of every other region
        pool.FreeBlock(blocks[i]);
        freed.insert(blocks[i]);
    }
    std::set<void*> reused;
    for (std::size_t i = 0; i < freed.size(); ++i) reused.insert(pool.AllocBlock());
    EXPECT_EQ(reused, freed);
    void* fresh = pool.AllocBlock();  // every region is full again
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), fresh), 0);
    EXPECT_EQ(pool.GetUsedCount(), 401u);
}

TEST(HeapKit, ShrinkingPoolReleasesEmptyRegions) {
    CBlockPoolMem pool(8, 2, 1);
    void* a = pool.AllocBlock();
    void* b = pool.AllocBlock();
    void* c = pool.AllocBlock();  // second region
    pool.FreeBlock(c);            // its region goes back
    pool.FreeBlock(a);
    void* d = pool.AllocBlock();
    EXPECT_EQ(d, a);
    pool.FreeBlock(b);
    pool.FreeBlock(d);
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}

TEST(HeapKit, ConstTextPoolSharesAndCountsReferences) {
    const char16_t* a = gAddIntoConstTextPool(u"启动类");
    const char16_t* b = gAddIntoConstTextPool(u"启动类");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::u16string(a), u"启动类");
    EXPECT_TRUE(gRemoveFromConstTextPool(a));
    EXPECT_EQ(std::u16string(b), u"启动类");  // one reference remains
    EXPECT_TRUE(gRemoveFromConstTextPool(b));
    EXPECT_FALSE(gRemoveFromConstTextPool(b));
    EXPECT_FALSE(gRemoveFromConstTextPool(u"not pooled"));
    EXPECT_EQ(gAddIntoConstTextPool(nullptr), nullptr);
}

TEST(HeapKit, ConstTextPoolIsSafeAcrossThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                const char16_t* p = gAddIntoConstTextPool(i % 2 ? u"alpha" : u"beta");
                ASSERT_TRUE(gRemoveFromConstTextPool(p));
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_FALSE(gRemoveFromConstTextPool(u"alpha"));
}
