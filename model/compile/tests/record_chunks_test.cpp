// The record chunks behind the compile records of statements: blocks apart from each other across chunks,
// chunks let go once their blocks are all back and the carving thread has moved on, whoever gave them
// back, the kept chunks serving the next compile up to their bound, kept large chunks before any chunk
// mapped anew, blocks given back on other threads than took them, and statement records from chunks like
// those of the plain allocator.
#include "model/compile/record_chunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "model/compile/compiling_data.h"
#include "model/tests/stamped_blocks.h"

namespace {

// Runs `work` on a thread of its own, so that the chunk it carved last is let go when it ends.
template <typename Work>
void OnOwnThread(Work work) {
    std::thread thread(work);
    thread.join();
}

struct Block {
    void* block;
    std::size_t size;
};

// Chunks mapped and not kept: those that hold blocks or that a thread carves.
std::size_t ChunksInUse() {
    return CRecordChunks::CountMappedChunks() - CRecordChunks::CountKeptChunks() +
           CRecordChunks::CountMappedLargeChunks() - CRecordChunks::CountKeptLargeChunks();
}

// `count` stamped blocks of `size` taken on a thread of their own, as a compile makes its records.
std::vector<void*> TakeStampedBlocks(std::size_t count, std::size_t size) {
    std::vector<void*> blocks;
    OnOwnThread([&blocks, count, size] {
        for (std::uint64_t i = 0; i < count; ++i) {
            blocks.push_back(CRecordChunks::TakeChunkBlock(size));
            Stamp(blocks.back(), size, i);
        }
    });
    return blocks;
}

}  // namespace

TEST(RecordChunks, BlocksOfEverySizeStayApartAndComeFromWhereTheirSizeSays) {
    struct SizeCase {
        std::size_t size;
        bool fromChunk;
    };
    const SizeCase cases[] = {
        {8, true},
        {104, true},  // a statement record
        {CRecordChunks::kMaxChunkBlock, true},
        {CRecordChunks::kMaxChunkBlock + 8, false},  // the plain allocator's
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        OnOwnThread([&c] {
            // Enough blocks for several chunks, the last one in part.
            const std::size_t count = 3 * CRecordChunks::kChunkBytes / c.size + 5;
            std::vector<void*> blocks;
            for (std::uint64_t i = 0; i < count; ++i) {
                blocks.push_back(CRecordChunks::TakeChunkBlock(c.size));
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back()) % 8, 0u) << i;
                ASSERT_EQ(CRecordChunks::IsChunkBlock(blocks.back()), c.fromChunk) << i;
                Stamp(blocks.back(), c.size, i);
            }
            for (std::uint64_t i = 0; i < count; ++i) ASSERT_TRUE(HasStamp(blocks[i], c.size, i)) << i;
            for (void* block : blocks) CRecordChunks::Give(block);
        });
    }
    CRecordChunks::Give(nullptr);
}

// A compile's records grow over many chunks and are given back in whatever order its classes are
// written: every chunk goes once all its blocks are back; up to kKeptChunks of them stay kept, the rest
// are unmapped, and the next compile takes a kept one instead of mapping a chunk anew. Records past
// kSmallChunksBeforeLarge chunks go to large chunks, kept apart up to kKeptLargeChunks once empty, so
// that the same compile again maps none anew while its large chunks are within that bound.
TEST(RecordChunks, EmptiedChunksAreKeptUpToTheBoundAndServeTheNextCompile) {
    constexpr std::size_t kSize = 104;
    constexpr std::size_t kBlocksPerChunk = CRecordChunks::kChunkBytes / (kSize + 8);
    constexpr std::size_t kBlocksPerLargeChunk = CRecordChunks::kLargeChunkBytes / (kSize + 8);
    const std::size_t kept = CRecordChunks::kKeptChunks;
    const std::size_t small = CRecordChunks::kSmallChunksBeforeLarge;
    const std::size_t keptLarge = CRecordChunks::kKeptLargeChunks;
    // A large chunk's worth of small chunks.
    const std::size_t perLarge = CRecordChunks::kLargeChunkBytes / CRecordChunks::kChunkBytes;
    // Chunks a compile fills: one, a few, as many as are kept, more than are kept, as many as are taken
    // before large ones, more than a large chunk holds beyond those, and more large chunks than are kept.
    for (const std::size_t chunks : {std::size_t(1), std::size_t(3), kept, kept + 6, small, small + 12,
                                     small + perLarge * (keptLarge + 2)}) {
        SCOPED_TRACE(chunks);
        const std::size_t inUseBefore = ChunksInUse();
        const std::size_t mappedBefore = CRecordChunks::CountMappedChunks();
        const std::size_t keptBefore = CRecordChunks::CountKeptChunks();
        const std::size_t largeBefore = CRecordChunks::CountMappedLargeChunks();
        const std::size_t keptLargeBefore = CRecordChunks::CountKeptLargeChunks();
        const std::size_t needed = chunks * kBlocksPerChunk;
        std::vector<void*> blocks = TakeStampedBlocks(needed, kSize);
        // The kept chunks are taken first, then chunks are mapped up to the bound, then large ones, the
        // kept ones before any mapped anew.
        const std::size_t keptTaken = CRecordChunks::CountKeptChunks();
        const std::size_t carved = CRecordChunks::CountMappedChunks() - mappedBefore + keptBefore - keptTaken;
        const std::size_t keptLargeTaken = keptLargeBefore - CRecordChunks::CountKeptLargeChunks();
        const std::size_t large = CRecordChunks::CountMappedLargeChunks() - largeBefore + keptLargeTaken;
        EXPECT_EQ(keptTaken, keptBefore - std::min(keptBefore, carved));
        EXPECT_EQ(keptLargeTaken, std::min(keptLargeBefore, large));
        EXPECT_LE(CRecordChunks::CountMappedChunks(), std::max(small, mappedBefore));
        if (large > 0) {
            EXPECT_EQ(CRecordChunks::CountMappedChunks(), std::max(small, mappedBefore));
        }
        // Room for every block (a chunk's head takes less than a block), and no chunk past the one that
        // took the last block.
        const std::size_t room = carved * kBlocksPerChunk + large * kBlocksPerLargeChunk;
        EXPECT_GE(room + carved + large, needed);
        EXPECT_LT(room - (large > 0 ? kBlocksPerLargeChunk : kBlocksPerChunk), needed);
        if (carved < chunks) {
            EXPECT_GT(large, 0u);
        }

        // Given back in a shuffled order: the blocks still held keep their stamps throughout.
        std::vector<std::uint64_t> order(blocks.size());
        for (std::uint64_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        const std::size_t half = order.size() / 2;
        for (std::size_t k = 0; k < half; ++k) CRecordChunks::Give(blocks[order[k]]);
        for (std::size_t k = half; k < order.size(); ++k)
            ASSERT_TRUE(HasStamp(blocks[order[k]], kSize, order[k]));
        for (std::size_t k = half; k < order.size(); ++k) CRecordChunks::Give(blocks[order[k]]);
        // No chunk is left in use, and past their bounds the emptied chunks are unmapped.
        EXPECT_EQ(ChunksInUse(), inUseBefore);
        EXPECT_EQ(CRecordChunks::CountKeptChunks(), std::min(kept, keptTaken + carved));
        EXPECT_EQ(CRecordChunks::CountKeptLargeChunks(),
                  std::min(keptLarge, keptLargeBefore - keptLargeTaken + large));

        // The same compile again maps large chunks only past the kept ones, and keeps them as before.
        const std::size_t keptLargeAfter = CRecordChunks::CountKeptLargeChunks();
        const std::size_t largeAfter = CRecordChunks::CountMappedLargeChunks();
        blocks = TakeStampedBlocks(needed, kSize);
        EXPECT_EQ(CRecordChunks::CountMappedLargeChunks(),
                  largeAfter + large - std::min(large, keptLargeAfter));
        for (void* block : blocks) CRecordChunks::Give(block);
        EXPECT_EQ(ChunksInUse(), inUseBefore);
        EXPECT_EQ(CRecordChunks::CountKeptLargeChunks(), keptLargeAfter);

        // The next compile takes a kept chunk: nothing more is mapped, and the chunk is kept again once
        // its block is back and the thread has gone.
        const std::size_t mappedAfter = CRecordChunks::CountMappedChunks();
        const std::size_t keptAfter = CRecordChunks::CountKeptChunks();
        OnOwnThread([mappedAfter, keptAfter] {
            void* block = CRecordChunks::TakeChunkBlock(kSize);
            EXPECT_TRUE(CRecordChunks::IsChunkBlock(block));
            EXPECT_EQ(CRecordChunks::CountMappedChunks(), mappedAfter);
            EXPECT_EQ(CRecordChunks::CountKeptChunks(), keptAfter - 1);
            CRecordChunks::Give(block);
        });
        EXPECT_EQ(CRecordChunks::CountMappedChunks(), mappedAfter);
        EXPECT_EQ(CRecordChunks::CountKeptChunks(), keptAfter);
    }
}

// Once a large program's chunks are kept, a compile that outgrows the kept small chunks goes on in kept
// large ones, whose pages are present, before it maps any chunk anew: a compile past the kept small
// chunks by one chunk takes one large chunk, by more than a large chunk holds two, and maps nothing.
TEST(RecordChunks, KeptLargeChunksServeBeforeAnyChunkIsMappedAnew) {
    constexpr std::size_t kSize = 104;
    constexpr std::size_t kBlocksPerChunk = CRecordChunks::kChunkBytes / (kSize + 8);
    const std::size_t kept = CRecordChunks::kKeptChunks;
    const std::size_t perLarge = CRecordChunks::kLargeChunkBytes / CRecordChunks::kChunkBytes;
    // A large program first, so that small and large chunks are both kept.
    for (void* block : TakeStampedBlocks((CRecordChunks::kSmallChunksBeforeLarge + 2 * perLarge) *
                                             kBlocksPerChunk,
                                         kSize))
        CRecordChunks::Give(block);
    ASSERT_EQ(CRecordChunks::CountKeptChunks(), kept);
    ASSERT_GE(CRecordChunks::CountKeptLargeChunks(), 2u);
    struct PastKeptCase {
        std::size_t chunksPastKept;  // of the small size
        std::size_t largeTaken;
    };
    const PastKeptCase cases[] = {{1, 1}, {perLarge + 1, 2}};
    for (const PastKeptCase& c : cases) {
        SCOPED_TRACE(c.chunksPastKept);
        const std::size_t mapped = CRecordChunks::CountMappedChunks();
        const std::size_t mappedLarge = CRecordChunks::CountMappedLargeChunks();
        const std::size_t keptLarge = CRecordChunks::CountKeptLargeChunks();
        std::vector<void*> blocks = TakeStampedBlocks((kept + c.chunksPastKept) * kBlocksPerChunk, kSize);
        EXPECT_EQ(CRecordChunks::CountKeptChunks(), 0u);
        EXPECT_EQ(CRecordChunks::CountKeptLargeChunks(), keptLarge - c.largeTaken);
        EXPECT_EQ(CRecordChunks::CountMappedChunks(), mapped);
        EXPECT_EQ(CRecordChunks::CountMappedLargeChunks(), mappedLarge);
        for (std::uint64_t i = 0; i < blocks.size(); ++i) ASSERT_TRUE(HasStamp(blocks[i], kSize, i)) << i;
        for (void* block : blocks) CRecordChunks::Give(block);
        EXPECT_EQ(CRecordChunks::CountKeptChunks(), kept);
        EXPECT_EQ(CRecordChunks::CountKeptLargeChunks(), keptLarge);
    }
}

// The thread carving a chunk counts its blocks itself: a chunk stays while it is carved, whoever gives
// its blocks back and even when all of them are back, and goes once the carver has moved on and the last
// block is back, on whichever thread that is.
TEST(RecordChunks, AChunkStaysWhileItsCarverCarvesWhoeverGivesItsBlocksBack) {
    constexpr std::size_t kSize = 48;
    constexpr std::size_t kBlocks = 64;
    struct GiverCase {
        const char* name;
        std::size_t byCarver;      // of the first blocks, given back by the carver while it carves
        std::size_t byOther;       // the next, given back by another thread while the carver carves
        std::size_t afterLeaving;  // the last, still held when the carver has gone
    };
    const GiverCase cases[] = {
        {"all by the carver", kBlocks, 0, 0},
        {"all by another thread", 0, kBlocks, 0},
        {"by both", kBlocks / 2, kBlocks / 2, 0},
        {"by both, some after the carver has gone", kBlocks / 4, kBlocks / 2, kBlocks / 4},
        {"all after the carver has gone", 0, 0, kBlocks},
    };
    for (const GiverCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t inUseBefore = ChunksInUse();
        std::vector<void*> left;
        OnOwnThread([&c, &left, inUseBefore] {
            std::vector<void*> blocks;
            for (std::uint64_t i = 0; i < kBlocks; ++i) {
                blocks.push_back(CRecordChunks::TakeChunkBlock(kSize));
                Stamp(blocks.back(), kSize, i);
            }
            ASSERT_EQ(ChunksInUse(), inUseBefore + 1);
            for (std::size_t i = 0; i < c.byCarver; ++i) CRecordChunks::Give(blocks[i]);
            OnOwnThread([&blocks, &c] {
                for (std::size_t i = c.byCarver; i < c.byCarver + c.byOther; ++i)
                    CRecordChunks::Give(blocks[i]);
            });
            // Still carved: the chunk stays, and the next block comes from it.
            EXPECT_EQ(ChunksInUse(), inUseBefore + 1);
            void* next = CRecordChunks::TakeChunkBlock(kSize);
            Stamp(next, kSize, kBlocks);
            EXPECT_EQ(ChunksInUse(), inUseBefore + 1);
            for (std::size_t i = c.byCarver + c.byOther; i < kBlocks; ++i) {
                EXPECT_TRUE(HasStamp(blocks[i], kSize, i));
                left.push_back(blocks[i]);
            }
            EXPECT_TRUE(HasStamp(next, kSize, kBlocks));
            CRecordChunks::Give(next);
        });
        EXPECT_EQ(ChunksInUse(), inUseBefore + (left.empty() ? 0 : 1));
        for (void* block : left) CRecordChunks::Give(block);
        EXPECT_EQ(ChunksInUse(), inUseBefore);
    }
}

// Threads take blocks of random sizes from chunks and from the plain allocator while other threads give
// them back, as records made by a compile are freed by the editor: every block held keeps its stamp, as
// a map of the blocks held says, and all chunks go at the end.
TEST(RecordChunks, BlocksTakenAndGivenOnManyThreadsAgreeWithAMapOfThoseHeld) {
    const std::size_t inUseBefore = ChunksInUse();
    constexpr int kThreads = 4;
    std::vector<std::vector<Block>> handedOver(kThreads);
    std::vector<int> broken(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &handedOver, &broken] {
            std::mt19937 random(t + 1);
            std::map<std::uint64_t, Block> held;
            for (std::uint64_t i = 0; i < 40000; ++i) {
                const std::uint64_t stamp = (std::uint64_t(t) << 32) | i;
                if (random() % 3 == 0 && !held.empty()) {
                    auto it = held.begin();
                    std::advance(it, random() % std::min<std::size_t>(held.size(), 16));
                    if (!HasStamp(it->second.block, it->second.size, it->first)) ++broken[t];
                    CRecordChunks::Give(it->second.block);
                    held.erase(it);
                    continue;
                }
                const std::size_t size = 8 * (1 + random() % 140);  // a few beyond the largest chunk block
                void* block = random() % 8 == 0 ? CRecordChunks::TakePlainBlock(size)
                                                : CRecordChunks::TakeChunkBlock(size);
                Stamp(block, size, stamp);
                held[stamp] = Block{block, size};
            }
            for (const auto& [stamp, block] : held)
                if (!HasStamp(block.block, block.size, stamp)) ++broken[t];
            // Half of what is left the next thread gives back.
            for (const auto& [stamp, block] : held) {
                if (stamp % 2)
                    handedOver[(t + 1) % kThreads].push_back(block);
                else
                    CRecordChunks::Give(block.block);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(broken, std::vector<int>(kThreads, 0));
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&handedOver, t] {
            for (const Block& block : handedOver[t]) CRecordChunks::Give(block.block);
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(ChunksInUse(), inUseBefore);
    EXPECT_LE(CRecordChunks::CountKeptChunks(), CRecordChunks::kKeptChunks);
}

// A statement's record from the chunks starts as one from the plain allocator does and is destroyed the
// same way, with the declaration part it was given.
TEST(RecordChunks, StatementRecordsAgreeWithPlainOnes) {
    OnOwnThread([] {
        CPrgElementCompilingData* plain = new CPrgElementCompilingData;
        CPrgElementCompilingData* statement = CPrgElementCompilingData::NewForStatement();
        EXPECT_FALSE(CRecordChunks::IsChunkBlock(plain));
        EXPECT_TRUE(CRecordChunks::IsChunkBlock(statement));
        for (const CPrgElementCompilingData* data : {plain, statement}) {
            EXPECT_EQ(data->flags, 0u);
            EXPECT_EQ(data->flags2, 0u);
            EXPECT_EQ(data->nodeId, -1);
            EXPECT_EQ(data->flowStamp, 0u);
            EXPECT_TRUE(data->dataType.IsNone());
            EXPECT_EQ(data->sourceElement, nullptr);
            EXPECT_EQ(data->boundParameter, nullptr);
            EXPECT_EQ(data->resolvedElement, nullptr);
            EXPECT_EQ(data->lineElementId, 0u);
            EXPECT_EQ(data->FindDeclaration(), nullptr);
        }
        for (CPrgElementCompilingData* data : {plain, statement}) {
            data->SetOutName(u"name");
            data->MakeExtension().macroName.Assign(u"macro");
            EXPECT_EQ(data->Declaration().outName.GetText(), std::u16string_view(u"name"));
            data->Destroy();
        }
    });
}
