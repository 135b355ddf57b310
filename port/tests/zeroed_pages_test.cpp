// Zeroed arrays: every size comes zeroed and writable over its whole length, a block of 2 MB or more
// starts at a 2 MB boundary and is unmapped when freed (once the mapping kept for the next block is let
// go), a moved block keeps its bytes and leaves the source empty, and a freed block's room serves the
// next one.
#include "port/zeroed_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>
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
        GiveSpareZeroedPagesBack();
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
        {
            // A block made after the first was freed comes zeroed again, whatever the first held.
            CZeroedPages again(c.bytes);
            EXPECT_TRUE(AllZero(again));
        }
        GiveSpareZeroedPagesBack();
        if (c.mapped) {
            EXPECT_FALSE(IsMappedRange(where, c.bytes));
        }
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
        GiveSpareZeroedPagesBack();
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

// Growing keeps every byte and zeroes the new ones, across the heap, small-page and huge-page forms and
// from each into the next; a block of 2 MB or more stays at a 2 MB boundary, and a mapped one is unmapped
// when freed.
TEST(ZeroedPages, AGrownBlockKeepsItsBytesAndTheNewOnesAreZero) {
    constexpr std::size_t kHuge = kHugePageBytes;
    constexpr std::size_t kKb = 1024;
    const struct {
        std::vector<std::size_t> sizes;  // made at the first, then grown to each next
    } cases[] = {
        {{0, 100}},
        {{16, 100, 4000}},
        {{4000, 200 * kKb, 600 * kKb}},
        {{63 * kKb, 64 * kKb, 64 * kKb + 1, 1000 * kKb}},
        {{500 * kKb, 3 * kHuge + 12}},
        {{kHuge, kHuge + 1, 4 * kHuge, 9 * kHuge + 8}},
        {{300 * kKb, 100 * kKb, 300 * kKb}},  // a smaller size leaves the block as it is
    };
    for (const auto& c : cases) {
        CZeroedPages block(c.sizes[0]);
        std::size_t filled = 0;  // bytes [0, filled) hold the pattern
        for (std::size_t i = 1; i < c.sizes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << c.sizes[i - 1] << " -> " << c.sizes[i]);
            auto* bytes = static_cast<unsigned char*>(block.Get());
            for (std::size_t b = filled; b < block.GetSize(); ++b) bytes[b] = static_cast<unsigned char>(b % 251 + 1);
            filled = block.GetSize();
            const void* before = block.Get();
            block.Grow(c.sizes[i]);
            const std::size_t size = std::max(filled, c.sizes[i]);
            ASSERT_EQ(block.GetSize(), size);
            if (size == filled) {
                EXPECT_EQ(block.Get(), before);
            }
            bytes = static_cast<unsigned char*>(block.Get());
            std::size_t wrong = 0;
            for (std::size_t b = 0; b < size; ++b) wrong += bytes[b] != (b < filled ? b % 251 + 1 : 0);
            EXPECT_EQ(wrong, 0u);
            if (size >= kHuge) {
                EXPECT_TRUE(block.IsMapped());
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.Get()) % kHuge, 0u);
            }
        }
        const void* where = block.Get();
        const std::size_t size = block.GetSize();
        const bool mapped = block.IsMapped();
        block = CZeroedPages();
        GiveSpareZeroedPagesBack();
        if (mapped) {
            EXPECT_FALSE(IsMappedRange(where, size));
        }
    }
}

void Fill(CZeroedPages& block, unsigned char value) { std::memset(block.Get(), value, block.GetSize()); }

// The mapping of a freed block serves the next block that takes a mapping when it is long enough, zeroed
// over what the freed block held: one is kept, the larger of two, none past 64 MB, and
// GiveSpareZeroedPagesBack lets it go.
TEST(ZeroedPages, AFreedMappingServesTheNextBlockZeroedAndOneIsKept) {
    constexpr std::size_t kHuge = kHugePageBytes;
    constexpr std::size_t kKb = 1024;
    const struct {
        std::vector<std::size_t> freed;  // blocks grown from 0 to each size, all made, then freed in turn
        std::size_t next;                // the size the next block grows to from 0
        int servedBy;                    // index in freed of the mapping that serves it, -1: none
        int kept;                        // of the mapping still kept once the next block is freed too
    } cases[] = {
        {{kHuge}, kHuge, 0, 0},
        {{4 * kHuge}, kHuge + 8, 0, 0},     // a longer mapping serves a shorter block
        {{kHuge}, 3 * kHuge, -1, -1},       // a shorter one does not, and the next block's replaces it
        {{128 * kKb}, 100 * kKb, 0, 0},     // small pages, taken when the block leaves the heap
        {{128 * kKb}, 16 * kKb, -1, 0},     // a block on the heap takes no mapping
        {{kHuge, 3 * kHuge}, kHuge, 1, 1},  // of two the larger stays
        {{3 * kHuge, kHuge}, 2 * kHuge, 0, 0},
        {{33 * kHuge}, kHuge, -1, -1},      // past the bound: unmapped at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freed.size() << " freed, the last of " << c.freed.back()
                                        << ", next " << c.next);
        GiveSpareZeroedPagesBack();
        std::vector<CZeroedPages> blocks(c.freed.size());
        std::vector<const void*> freed;
        for (std::size_t i = 0; i < c.freed.size(); ++i) {
            blocks[i].Grow(c.freed[i]);
            Fill(blocks[i], 0xA5);
            freed.push_back(blocks[i].Get());
        }
        for (CZeroedPages& block : blocks) block = CZeroedPages();
        CZeroedPages next;
        next.Grow(c.next);
        EXPECT_EQ(next.GetSize(), c.next);
        EXPECT_TRUE(AllZero(next));
        if (c.servedBy >= 0) {
            EXPECT_EQ(next.Get(), freed[c.servedBy]);
        } else {
            EXPECT_TRUE(std::find(freed.begin(), freed.end(), next.Get()) == freed.end());
        }
        // Grown within the mapping it took, the block stays where it is and its new bytes are zero.
        Fill(next, 0x3C);
        const void* where = next.Get();
        next.Grow(c.next + 1);
        EXPECT_EQ(static_cast<unsigned char*>(next.Get())[c.next], 0);
        if (c.servedBy >= 0 && c.freed[c.servedBy] > c.next + 4096) {
            EXPECT_EQ(next.Get(), where);
        }
        next = CZeroedPages();
        for (std::size_t i = 0; i < freed.size(); ++i) {
            EXPECT_EQ(IsMappedRange(freed[i], c.freed[i]), static_cast<int>(i) == c.kept) << i;
        }
        GiveSpareZeroedPagesBack();
        for (std::size_t i = 0; i < freed.size(); ++i) EXPECT_FALSE(IsMappedRange(freed[i], c.freed[i])) << i;
    }
}

// Threads make, fill and free blocks at once: the one kept mapping passes between them, each block taking
// it zeroed.
TEST(ZeroedPages, BlocksOnSeveralThreadsTakeTheKeptMappingZeroed) {
    constexpr int kThreads = 4;
    GiveSpareZeroedPagesBack();
    bool allZero[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            allZero[t] = true;
            for (int round = 0; round < 40; ++round) {
                CZeroedPages block;
                block.Grow(kHugePageBytes * (1 + (round + t) % 3));
                allZero[t] = allZero[t] && AllZero(block);
                Fill(block, static_cast<unsigned char>(t + 1));
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(allZero[t]) << t;
    GiveSpareZeroedPagesBack();
}

}  // namespace
