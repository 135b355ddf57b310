// The record pool behind the element records: blocks apart from each other across regions,
// given back and handed out again, and kept apart when several threads take and give at once.
#include "model/record_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "model/tests/stamped_blocks.h"

namespace {

struct PoolCase {
    std::size_t blockSize;
    std::size_t blocksPerRegion;
    std::size_t count;
};

}  // namespace

TEST(RecordPool, BlocksStayApartThroughGrowthGivingBackAndReuse) {
    const PoolCase cases[] = {
        {120, 256, 70000},  // an element record's size: several 2 MB chunks of regions
        {104, 256, 3000},   // a dozen regions, the last in part
        {16, 2, 501},       // tiny regions, one left half full
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.blockSize);
        CRecordPool pool(c.blockSize, c.blocksPerRegion);
        EXPECT_EQ(pool.GetBlockSize(), c.blockSize);
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < c.count; ++i) blocks.push_back(pool.Alloc());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % 8, 0u) << i;
            Stamp(blocks[i], c.blockSize, i);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_TRUE(HasStamp(blocks[i], c.blockSize, i)) << i;
        EXPECT_EQ(pool.GetUsedCount(), c.count);

        // Every other block given back is what the pool hands out next; the rest keep their stamps.
        std::set<void*> freed;
        for (std::size_t i = 0; i < blocks.size(); i += 2) {
            pool.Free(blocks[i]);
            freed.insert(blocks[i]);
        }
        pool.Free(nullptr);
        EXPECT_EQ(pool.GetUsedCount(), c.count - freed.size());
        for (std::size_t i = 1; i < blocks.size(); i += 2)
            ASSERT_TRUE(HasStamp(blocks[i], c.blockSize, i)) << i;
        std::set<void*> reused;
        for (std::size_t i = 0; i < freed.size(); ++i) reused.insert(pool.Alloc());
        EXPECT_EQ(reused, freed);

        // All given back, as when the last document goes, and taken again: whole, separate blocks.
        for (void* block : blocks) pool.Free(block);
        EXPECT_EQ(pool.GetUsedCount(), 0u);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            blocks[i] = pool.Alloc();
            Stamp(blocks[i], c.blockSize, i);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_TRUE(HasStamp(blocks[i], c.blockSize, i)) << i;
        for (void* block : blocks) pool.Free(block);
    }
}

// A class's operator new and delete: records of the pool's size are the pool's blocks, a derived class's
// larger records come from the general allocator and leave the pool's count alone.
TEST(RecordPool, RecordsOfItsSizeComeFromThePoolOthersFromTheAllocator) {
    constexpr std::size_t kRecordSize = 104;
    const struct {
        std::size_t size;
        bool pooled;
    } cases[] = {{kRecordSize, true}, {kRecordSize + 8, false}, {kRecordSize * 3, false}};
    CRecordPool pool(kRecordSize, 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<void*> records;
        for (std::uint64_t i = 0; i < 9; ++i) {  // more than two regions
            records.push_back(pool.AllocRecord(c.size));
            Stamp(records.back(), c.size, i);
        }
        EXPECT_EQ(pool.GetUsedCount(), c.pooled ? records.size() : 0u);
        for (std::uint64_t i = 0; i < records.size(); ++i) ASSERT_TRUE(HasStamp(records[i], c.size, i)) << i;
        for (void* record : records) pool.FreeRecord(record, c.size);
        EXPECT_EQ(pool.GetUsedCount(), 0u);
    }
}

// Blocks taken in runs (a group's new elements) are blocks like any other: apart from each other and from
// single ones, counted, given back one by one and handed out again.
TEST(RecordPool, BlocksTakenInRunsAreSeparateAndGoBackOneByOne) {
    constexpr std::size_t kBlockSize = 120;
    const std::size_t runs[] = {1, 2, 3, 7, 64, 300};  // within a region, across regions, several regions
    CRecordPool pool(kBlockSize, 64);
    std::vector<void*> blocks;
    std::uint64_t stamp = 0;
    for (const std::size_t run : runs) {
        blocks.push_back(pool.Alloc());
        std::vector<void*> taken(run);
        pool.AllocMany(taken.data(), run);
        blocks.insert(blocks.end(), taken.begin(), taken.end());
    }
    for (void* block : blocks) Stamp(block, kBlockSize, stamp++);
    stamp = 0;
    for (void* block : blocks) ASSERT_TRUE(HasStamp(block, kBlockSize, stamp++));
    EXPECT_EQ(pool.GetUsedCount(), blocks.size());

    std::set<void*> freed(blocks.begin(), blocks.begin() + 40);
    for (void* block : freed) pool.Free(block);
    std::vector<void*> again(freed.size());
    pool.AllocMany(again.data(), again.size());
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()), freed);
    for (void* block : blocks) pool.Free(block);
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}

// Runs given back at once (a group's elements as the group goes) are the blocks the pool hands out next;
// the blocks outside the runs keep their stamps, and a pool given back everything in runs holds none.
TEST(RecordPool, RunsGivenBackAtOnceAreReusedAndLeaveTheOthersAlone) {
    constexpr std::size_t kBlockSize = 120;
    const struct {
        std::size_t blocksPerRegion, count, run;
        bool sameBlocks;  // the freed blocks come back, as no region emptied
    } cases[] = {
        {64, 10, 1, true},    // one block at a time
        {64, 200, 16, true},  // runs within and across regions
        {4, 90, 7, false},    // runs empty regions, which go back as they empty
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        CRecordPool pool(kBlockSize, c.blocksPerRegion);
        std::vector<void*> blocks(c.count);
        pool.AllocMany(blocks.data(), blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) Stamp(blocks[i], kBlockSize, i);
        // Every other run goes back.
        std::set<void*> freed;
        for (std::size_t first = 0; first < blocks.size(); first += 2 * c.run) {
            const std::size_t n = std::min(c.run, blocks.size() - first);
            pool.FreeMany(blocks.data() + first, n);
            freed.insert(blocks.begin() + std::ptrdiff_t(first), blocks.begin() + std::ptrdiff_t(first + n));
        }
        pool.FreeMany(nullptr, 0);
        EXPECT_EQ(pool.GetUsedCount(), c.count - freed.size());
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (!freed.count(blocks[i])) ASSERT_TRUE(HasStamp(blocks[i], kBlockSize, i)) << i;
        std::vector<void*> again(freed.size());
        pool.AllocMany(again.data(), again.size());
        if (c.sameBlocks) EXPECT_EQ(std::set<void*>(again.begin(), again.end()), freed);
        for (std::size_t i = 0; i < again.size(); ++i) Stamp(again[i], kBlockSize, c.count + i);
        for (std::size_t i = 0; i < again.size(); ++i)
            ASSERT_TRUE(HasStamp(again[i], kBlockSize, c.count + i)) << i;
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (!freed.count(blocks[i])) ASSERT_TRUE(HasStamp(blocks[i], kBlockSize, i)) << i;
        pool.FreeMany(again.data(), again.size());
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (!freed.count(blocks[i])) pool.Free(blocks[i]);
        EXPECT_EQ(pool.GetUsedCount(), 0u);
    }
}

// Documents are loaded and released on several threads at once: no block is handed to two of them.
TEST(RecordPool, ThreadsTakingAndGivingAtOnceGetBlocksOfTheirOwn) {
    constexpr std::size_t kBlockSize = 120;
    CRecordPool pool(kBlockSize, 64);
    std::vector<std::thread> threads;
    std::vector<int> broken(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&pool, &broken, t] {
            for (int round = 0; round < 20; ++round) {
                std::vector<void*> blocks;
                for (std::uint64_t i = 0; i < 2000; ++i) {
                    blocks.push_back(pool.Alloc());
                    Stamp(blocks.back(), kBlockSize, (std::uint64_t(t) << 32) | i);
                }
                for (std::uint64_t i = 0; i < blocks.size(); ++i)
                    if (!HasStamp(blocks[i], kBlockSize, (std::uint64_t(t) << 32) | i)) ++broken[t];
                for (void* block : blocks) pool.Free(block);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(broken, std::vector<int>(4, 0));
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}

// Spare runs: blocks taken ahead by one thread are separate from each other and from the pool's other
// blocks, counted as used while held, and go back to the pool when the set goes; blocks handed out go back
// from any thread and are handed out again.
TEST(RecordSpares, RunsTakenAheadAreSeparateCountedAndGoBackWithTheSet) {
    constexpr std::size_t kRun = CRecordSpares::kRun;
    const PoolCase cases[] = {
        {120, 256, 1},       // one block of a first run
        {120, 256, kRun},    // a whole run, none held after it
        {120, 256, kRun + 1},  // a second run begun
        {88, 32, 1000},      // a group's size: runs across many regions
        {16, 2, 45},         // runs larger than a region
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.count);
        CRecordPool pool(c.blockSize, c.blocksPerRegion);
        void* single = pool.Alloc();  // a block outside the runs
        Stamp(single, c.blockSize, ~std::uint64_t(0));
        std::vector<void*> blocks;
        {
            CRecordSpares spares(pool);
            EXPECT_EQ(spares.GetHeldCount(), 0u);
            for (std::size_t i = 0; i < c.count; ++i) {
                blocks.push_back(spares.Take());
                Stamp(blocks.back(), c.blockSize, i);
            }
            EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), c.count);
            for (std::size_t i = 0; i < c.count; ++i) ASSERT_TRUE(HasStamp(blocks[i], c.blockSize, i)) << i;
            EXPECT_EQ(spares.GetHeldCount(), (kRun - c.count % kRun) % kRun);
            EXPECT_EQ(pool.GetUsedCount(), 1 + c.count + spares.GetHeldCount());

            // Half the records go as a document's release gives them back, in one run; the set then
            // hands out blocks the records still held do not share.
            const std::size_t half = c.count / 2;
            pool.FreeMany(blocks.data(), half);
            for (std::size_t i = 0; i < half; ++i) {
                blocks[i] = spares.Take();
                Stamp(blocks[i], c.blockSize, c.count + i);
            }
            for (std::size_t i = 0; i < c.count; ++i)
                ASSERT_TRUE(HasStamp(blocks[i], c.blockSize, i < half ? c.count + i : i)) << i;
        }
        // The set gone, only the records handed out are in use.
        EXPECT_EQ(pool.GetUsedCount(), 1 + c.count);
        EXPECT_TRUE(HasStamp(single, c.blockSize, ~std::uint64_t(0)));
        for (void* block : blocks) pool.Free(block);
        pool.Free(single);
        EXPECT_EQ(pool.GetUsedCount(), 0u);
    }
}

// Blocks given back to a set one at a time, as single lists are freed: the set hands the last one given out
// first, holds at most a run, returns the rest to the pool half a run at a time, and gives everything it
// holds back to the pool when it goes; blocks taken again are separate from the ones still handed out.
TEST(RecordSpares, BlocksGivenBackAreHandedOutAgainAndOverflowGoesToThePool) {
    constexpr std::size_t kRun = CRecordSpares::kRun;
    constexpr std::size_t kBlockSize = 32;
    const std::size_t counts[] = {1, kRun - 1, kRun, kRun + 1, 3 * kRun + 5};
    for (const std::size_t count : counts) {
        SCOPED_TRACE(count);
        CRecordPool pool(kBlockSize, 8);
        {
            CRecordSpares spares(pool);
            std::vector<void*> blocks(count);
            for (void*& block : blocks) block = spares.Take();
            void* kept = spares.Take();  // still handed out through what follows
            Stamp(kept, kBlockSize, 7);
            for (void* block : blocks) spares.Give(block);
            EXPECT_LE(spares.GetHeldCount(), kRun);
            EXPECT_EQ(pool.GetUsedCount(), 1 + spares.GetHeldCount());
            EXPECT_EQ(spares.Take(), blocks.back());

            std::vector<void*> again(count);
            again[0] = blocks.back();
            for (std::size_t i = 1; i < count; ++i) again[i] = spares.Take();
            std::set<void*> distinct(again.begin(), again.end());
            distinct.insert(kept);
            EXPECT_EQ(distinct.size(), count + 1);
            for (std::size_t i = 0; i < count; ++i) Stamp(again[i], kBlockSize, 100 + i);
            for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(HasStamp(again[i], kBlockSize, 100 + i)) << i;
            EXPECT_TRUE(HasStamp(kept, kBlockSize, 7));
            for (void* block : again) spares.Give(block);
            spares.Give(kept);
        }
        EXPECT_EQ(pool.GetUsedCount(), 0u);
    }
}

namespace {

CRecordPool& SparesTestPool() {
    static CRecordPool pool(120, 64);
    return pool;
}

// As a record's operator new takes its blocks: through a set of the thread's own.
void* TakeThreadSpare() {
    thread_local CRecordSpares spares(SparesTestPool());
    return spares.Take();
}

}  // namespace

// Records made on several threads through sets of their own, released on another thread (a document
// loaded on one thread and closed on another): every block is handed out once, and once the threads have
// ended and the records are gone the pool holds none, the sets' spare blocks included.
TEST(RecordSpares, ThreadSetsGiveTheirSparesBackAndRecordsGoFromAnyThread) {
    constexpr std::size_t kBlockSize = 120;
    constexpr int kThreads = 4;
    constexpr std::uint64_t kPerThread = 1000 + 7;  // not a whole number of runs
    std::vector<std::vector<void*>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&made, t] {
            for (std::uint64_t i = 0; i < kPerThread; ++i) {
                made[t].push_back(TakeThreadSpare());
                Stamp(made[t].back(), kBlockSize, (std::uint64_t(t) << 32) | i);
            }
        });
    for (std::thread& thread : threads) thread.join();
    std::set<void*> distinct;
    for (int t = 0; t < kThreads; ++t) {
        distinct.insert(made[t].begin(), made[t].end());
        for (std::uint64_t i = 0; i < kPerThread; ++i)
            ASSERT_TRUE(HasStamp(made[t][i], kBlockSize, (std::uint64_t(t) << 32) | i)) << t << " " << i;
    }
    EXPECT_EQ(distinct.size(), kThreads * kPerThread);
    EXPECT_EQ(SparesTestPool().GetUsedCount(), kThreads * kPerThread);  // the ended threads hold none

    std::thread closer([&made] {
        for (const std::vector<void*>& records : made) SparesTestPool().FreeMany(records.data(), records.size());
    });
    closer.join();
    EXPECT_EQ(SparesTestPool().GetUsedCount(), 0u);
    // A later thread's records come from the pool again, and its set's spares go back at its end too.
    bool stamped = false;
    std::thread next([&stamped] {
        void* record = TakeThreadSpare();
        Stamp(record, kBlockSize, 1);
        stamped = HasStamp(record, kBlockSize, 1) && SparesTestPool().GetUsedCount() == CRecordSpares::kRun;
        SparesTestPool().Free(record);
    });
    next.join();
    EXPECT_TRUE(stamped);
    EXPECT_EQ(SparesTestPool().GetUsedCount(), 0u);
}

// Blocks asked for several at once (a group's new elements) come from the held run first, then from new
// runs or, for a request of a run or more once none is held, from the pool at once: separate blocks all.
TEST(RecordSpares, BlocksAskedForSeveralAtOnceAreSeparateAndCounted) {
    constexpr std::size_t kBlockSize = 120;
    constexpr std::size_t kRun = CRecordSpares::kRun;
    const std::size_t requests[] = {1, 3, kRun - 2, kRun, 40, 2, kRun + 1, 1};
    CRecordPool pool(kBlockSize, 32);
    std::vector<void*> blocks;
    {
        CRecordSpares spares(pool);
        for (const std::size_t request : requests) {
            std::vector<void*> taken(request);
            spares.TakeMany(taken.data(), request);
            blocks.insert(blocks.end(), taken.begin(), taken.end());
            blocks.push_back(spares.Take());
            EXPECT_EQ(pool.GetUsedCount(), blocks.size() + spares.GetHeldCount()) << request;
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) Stamp(blocks[i], kBlockSize, i);
        for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_TRUE(HasStamp(blocks[i], kBlockSize, i)) << i;
        EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    }
    EXPECT_EQ(pool.GetUsedCount(), blocks.size());
    pool.FreeMany(blocks.data(), blocks.size());
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}
