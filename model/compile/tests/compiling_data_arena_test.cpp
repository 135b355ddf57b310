// Tests of the arena of compiling data: growth over several slabs, the blocks of one document freed while
// another's stay, their reuse by the next document, and the slabs handed back when no block is left.
#include "model/compile/compiling_data_arena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr std::size_t kBlockSize = 40;

// The blocks of one document's records, each filled with a byte of its own so that overlaps show.
std::vector<void*> MakeDocument(CCompilingDataArena& arena, std::int64_t records, int fill) {
    std::vector<void*> blocks;
    for (std::int64_t i = 0; i < records; ++i) {
        blocks.push_back(arena.Allocate());
        std::memset(blocks.back(), fill, arena.GetBlockSize());
    }
    return blocks;
}

bool FilledWith(const std::vector<void*>& blocks, std::size_t size, int fill) {
    for (void* block : blocks)
        for (std::size_t i = 0; i < size; ++i)
            if (static_cast<unsigned char*>(block)[i] != fill) return false;
    return true;
}

TEST(CompilingDataArena, GrowsOverSlabsWithDistinctAlignedBlocks) {
    CCompilingDataArena arena(kBlockSize);
    EXPECT_GE(arena.GetBlockSize(), kBlockSize);
    EXPECT_EQ(arena.GetBlockSize() % alignof(std::max_align_t), 0u);
    const std::int64_t records = 2 * CCompilingDataArena::kBlocksPerSlab + 3;
    std::vector<void*> blocks = MakeDocument(arena, records, 1);
    EXPECT_EQ(arena.GetSlabCount(), 3);
    EXPECT_EQ(arena.GetLiveCount(), records);
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (void* block : blocks)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
    EXPECT_TRUE(FilledWith(blocks, arena.GetBlockSize(), 1));
    for (void* block : blocks) arena.Free(block);
    EXPECT_EQ(arena.GetLiveCount(), 0);
    EXPECT_EQ(arena.GetSlabCount(), 0);
}

TEST(CompilingDataArena, ReusesTheBlocksOfAClosedDocumentAndKeepsTheOthers) {
    CCompilingDataArena arena(kBlockSize);
    const std::int64_t records = CCompilingDataArena::kBlocksPerSlab + 10;
    std::vector<void*> first = MakeDocument(arena, records, 1);
    std::vector<void*> second = MakeDocument(arena, records, 2);
    const std::int64_t slabs = arena.GetSlabCount();

    for (void* block : first) arena.Free(block);  // the first document closed
    EXPECT_EQ(arena.GetLiveCount(), records);
    EXPECT_EQ(arena.GetSlabCount(), slabs);
    EXPECT_TRUE(FilledWith(second, arena.GetBlockSize(), 2));

    std::vector<void*> third = MakeDocument(arena, records, 3);  // takes the first one's room
    EXPECT_EQ(arena.GetSlabCount(), slabs);
    EXPECT_EQ(std::set<void*>(third.begin(), third.end()), std::set<void*>(first.begin(), first.end()));
    EXPECT_TRUE(FilledWith(second, arena.GetBlockSize(), 2));

    for (void* block : second) arena.Free(block);
    for (void* block : third) arena.Free(block);
    EXPECT_EQ(arena.GetSlabCount(), 0);
    std::vector<void*> again = MakeDocument(arena, 1, 4);  // after every document was closed
    EXPECT_EQ(arena.GetSlabCount(), 1);
    arena.Free(again[0]);
    arena.Free(nullptr);
    EXPECT_EQ(arena.GetLiveCount(), 0);
}

}  // namespace
