// The resident size and its peak: touching a large block raises the peak by about its size, and a reset
// starts the peak again from the resident size; freed room inside the heap is handed back.
#include "port/process_memory.h"

#include <gtest/gtest.h>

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
