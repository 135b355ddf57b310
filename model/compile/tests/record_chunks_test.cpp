// The record chunks behind the compile records of statements: blocks apart from each other across chunks,
// chunks unmapped once their blocks are all back and the carving thread has moved on, the kept chunk
// serving the next compile, blocks given back on other threads than took them, and statement records
// from chunks like those of the plain allocator.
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
// written: every chunk goes once all its blocks are back, save the one kept, which the next compile
// takes instead of mapping a chunk anew.
TEST(RecordChunks, ChunksGoWhenEmptiedAndTheKeptOneServesTheNextCompile) {
    constexpr std::size_t kSize = 104;
    const std::size_t mappedBefore = CRecordChunks::CountMappedChunks();
    std::vector<void*> blocks;
    OnOwnThread([&blocks] {
        for (std::uint64_t i = 0; i < 10 * CRecordChunks::kChunkBytes / (kSize + 8); ++i) {
            blocks.push_back(CRecordChunks::TakeChunkBlock(kSize));
            Stamp(blocks.back(), kSize, i);
        }
    });
    EXPECT_GE(CRecordChunks::CountMappedChunks(), mappedBefore + 9);

    // Given back in a shuffled order: the blocks still held keep their stamps throughout.
    std::vector<std::uint64_t> order(blocks.size());
    for (std::uint64_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    const std::size_t half = order.size() / 2;
    for (std::size_t k = 0; k < half; ++k) CRecordChunks::Give(blocks[order[k]]);
    for (std::size_t k = half; k < order.size(); ++k)
        ASSERT_TRUE(HasStamp(blocks[order[k]], kSize, order[k]));
    for (std::size_t k = half; k < order.size(); ++k) CRecordChunks::Give(blocks[order[k]]);
    const std::size_t mappedAfter = CRecordChunks::CountMappedChunks();
    EXPECT_LE(mappedAfter, mappedBefore + 1);

    // The next compile takes the kept chunk: nothing more is mapped.
    OnOwnThread([mappedAfter] {
        void* block = CRecordChunks::TakeChunkBlock(kSize);
        EXPECT_TRUE(CRecordChunks::IsChunkBlock(block));
        EXPECT_EQ(CRecordChunks::CountMappedChunks(), mappedAfter);
        CRecordChunks::Give(block);
    });
    EXPECT_EQ(CRecordChunks::CountMappedChunks(), mappedAfter);
}

// Threads take blocks of random sizes from chunks and from the plain allocator while other threads give
// them back, as records made by a compile are freed by the editor: every block held keeps its stamp, as
// a map of the blocks held says, and all chunks go at the end.
TEST(RecordChunks, BlocksTakenAndGivenOnManyThreadsAgreeWithAMapOfThoseHeld) {
    const std::size_t mappedBefore = CRecordChunks::CountMappedChunks();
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
    EXPECT_LE(CRecordChunks::CountMappedChunks(), mappedBefore + 1);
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
