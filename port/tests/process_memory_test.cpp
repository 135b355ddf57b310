// The resident size and its peak: touching a large block raises the peak by about its size, and a reset
// starts the peak again from the resident size.
#include "port/process_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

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
