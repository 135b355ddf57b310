// Zeroed arrays: every size comes zeroed and writable over its whole length, a block of 2 MB or more
// starts at a 2 MB boundary and is unmapped when freed, a moved block keeps its bytes and leaves the
// source empty, and a freed block's room serves the next one.
#include "port/zeroed_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Whether every page of the range is mapped in this process: mincore fails with ENOMEM on a gap.
bool IsMappedRange(const void* block, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
    const std::size_t length = reinterpret_cast<std::uintptr_t>(block) + bytes - start;
    std::vector<unsigned char> pages((length + page - 1) / page);
    return mincore(reinterpret_cast<void*>(start), length, pages.data()) == 0 || errno != ENOMEM;
}

bool AllZero(const CZeroedPages& block) {
    const auto* bytes = static_cast<const unsigned char*>(block.Get());
    for (std::size_t i = 0; i < block.GetSize(); ++i)
        if (bytes[i] != 0) return false;
    return true;
}

TEST(ZeroedPages, EverySizeComesZeroedAndMappedBlocksGoBackWhenFreed) {
    constexpr std::size_t kHuge = kHugePageBytes;
    const struct {
        std::size_t bytes;
        bool mapped;
    } cases[] = {{1, false}, {4096, false}, {kHuge - 4, false}, {kHuge, true}, {kHuge + 4, true}, {5 * kHuge + 8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const void* where = nullptr;
        {
            CZeroedPages block(c.bytes);
            ASSERT_NE(block.Get(), nullptr);
            EXPECT_EQ(block.GetSize(), c.bytes);
            EXPECT_EQ(block.IsMapped(), c.mapped);
            EXPECT_TRUE(AllZero(block));
            if (c.mapped) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.Get()) % kHuge, 0u);
            }
            std::memset(block.Get(), 0x5A, c.bytes);  // writable to the last byte
            where = block.Get();
        }
        if (c.mapped) {
            EXPECT_FALSE(IsMappedRange(where, c.bytes));
        }
        // A block made after the first was freed comes zeroed again, whatever the first held.
        CZeroedPages again(c.bytes);
        EXPECT_TRUE(AllZero(again));
    }
}

TEST(ZeroedPages, AMovedBlockKeepsItsBytesAndLeavesTheSourceEmpty) {
    for (const std::size_t bytes : {std::size_t(64), kHugePageBytes * 2}) {
        SCOPED_TRACE(bytes);
        CZeroedPages first(bytes);
        static_cast<unsigned char*>(first.Get())[bytes - 1] = 7;
        void* const block = first.Get();
        CZeroedPages second(std::move(first));
        EXPECT_EQ(first.Get(), nullptr);
        EXPECT_EQ(first.GetSize(), 0u);
        EXPECT_EQ(second.Get(), block);
        EXPECT_EQ(static_cast<unsigned char*>(second.Get())[bytes - 1], 7);
        // Assigning over a block frees what it held and takes the other's.
        CZeroedPages third(16);
        third = std::move(second);
        EXPECT_EQ(third.Get(), block);
        EXPECT_EQ(second.Get(), nullptr);
        third = CZeroedPages();
        EXPECT_EQ(third.Get(), nullptr);
        if (bytes >= kHugePageBytes) {
            EXPECT_FALSE(IsMappedRange(block, bytes));
        }
    }
}

TEST(ZeroedPages, AnEmptyBlockHoldsNothing) {
    CZeroedPages none;
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_EQ(none.GetSize(), 0u);
    CZeroedPages zero(0);
    EXPECT_EQ(zero.Get(), nullptr);
    EXPECT_EQ(zero.GetSize(), 0u);
}

}  // namespace
