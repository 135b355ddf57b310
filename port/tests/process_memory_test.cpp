// The resident size and its peak: touching a large block raises the peak by about its size, and a reset
// starts the peak again from the resident size; freed room inside the heap is handed back, and so are
// the whole pages of a block between two marks.
#include "port/process_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

TEST(ProcessMemory, PeakFollowsATouchedBlock) {
    if (!ResetPeakResidentBytes()) GTEST_SKIP() << "the peak cannot be reset here";
    const std::int64_t before = GetResidentBytes();
    ASSERT_GT(before, 0);
    constexpr std::size_t kBlock = std::size_t{64} << 20;
    {
        std::unique_ptr<char[]> block(new char[kBlock]);
        std::memset(block.get(), 1, kBlock);
        EXPECT_GE(GetResidentBytes(), before + static_cast<std::int64_t>(kBlock) / 2);
    }
    EXPECT_GE(GetPeakResidentBytes(), before + static_cast<std::int64_t>(kBlock) / 2);
    // A new peak starts from what the process holds now (freed memory may still be held).
    ASSERT_TRUE(ResetPeakResidentBytes());
    const std::int64_t now = GetResidentBytes();
    EXPECT_LT(GetPeakResidentBytes(), now + static_cast<std::int64_t>(kBlock) / 8);
}

TEST(ProcessMemory, FreedHeapInsideTheHeapGoesBackToTheSystem) {
    // Small blocks come from the heap itself; the block kept behind them stops the heap's end from
    // shrinking on its own, so the freed room stays resident until it is handed back.
    constexpr std::size_t kBlock = 4000;
    constexpr std::size_t kCount = (std::size_t{64} << 20) / kBlock;
    std::vector<std::unique_ptr<char[]>> blocks;
    for (std::size_t i = 0; i < kCount; ++i) {
        blocks.emplace_back(new char[kBlock]);
        std::memset(blocks.back().get(), 1, kBlock);
    }
    std::unique_ptr<char[]> behind(new char[kBlock]);
    std::memset(behind.get(), 1, kBlock);
    blocks.clear();
    const std::int64_t held = GetResidentBytes();
    ASSERT_GT(held, 0);
    GiveFreeHeapBack();
    EXPECT_LT(GetResidentBytes(), held - (std::int64_t{32} << 20));
}

TEST(ProcessMemory, GivesBackTheWholePagesOfABlockBetweenTheMarks) {
    const std::int64_t page = sysconf(_SC_PAGESIZE);
    constexpr int kPages = 8;
    struct Case {
        std::int64_t block, from, to;  // offsets into the mapping
        std::vector<int> givenBack;    // pages that read as zeros after
    };
    const std::int64_t p = page;
    const Case cases[] = {
        {100, 100, 3 * p + 5, {1, 2}},       // the block's first page is not wholly inside it
        {0, 0, 3 * p, {0, 1, 2}},            // up to a page's end
        {0, 2 * p + 700, 5 * p, {2, 3, 4}},  // from the page holding `from`
        {0, p + 1, 2 * p - 1, {}},           // less than a page apart
        {0, 4 * p, 4 * p, {}},               // nothing between
        {3 * p + 9, 0, 8 * p, {4, 5, 6, 7}}, // nothing before the block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        auto* mapping = static_cast<unsigned char*>(
            mmap(nullptr, static_cast<std::size_t>(kPages * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ASSERT_NE(mapping, MAP_FAILED);
        std::memset(mapping, 0xA5, static_cast<std::size_t>(kPages * page));
        GiveBackPages(mapping + c.block, mapping + c.from, mapping + c.to);
        std::vector<int> zeroed;
        for (int k = 0; k < kPages; ++k) {
            const unsigned char first = mapping[k * page], last = mapping[(k + 1) * page - 1];
            EXPECT_EQ(first, last) << k;  // a page goes back whole or not at all
            if (first == 0) zeroed.push_back(k);
        }
        EXPECT_EQ(zeroed, c.givenBack);
        munmap(mapping, static_cast<std::size_t>(kPages * page));
    }
}
