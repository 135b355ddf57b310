// Text blocks: blocks of every size step kept apart as the pools grow over several regions, counted while
// handed out and no longer once given back, and a block given back handed out again for a text of its step.
#include "model/text_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/record_pool.h"

namespace {

// Every unit and the terminator's place written with a mark of the block's own.
void Fill(WCHAR* block, std::int64_t n, std::size_t mark) {
    for (std::int64_t i = 0; i <= n; ++i) block[i] = static_cast<WCHAR>(mark * 7 + i);
}

bool IsFilled(const WCHAR* block, std::int64_t n, std::size_t mark) {
    for (std::int64_t i = 0; i <= n; ++i)
        if (block[i] != static_cast<WCHAR>(mark * 7 + i)) return false;
    return true;
}

void ExpectApartAndWhole(const std::vector<WCHAR*>& blocks, std::int64_t n, std::size_t firstMark) {
    for (std::size_t i = 0; i < blocks.size(); ++i) Fill(blocks[i], n, firstMark + i);
    for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_TRUE(IsFilled(blocks[i], n, firstMark + i)) << i;
}

}  // namespace

TEST(TextBlocks, BlocksStayApartAndAreCountedThroughGrowthGivingBackAndReuse) {
    const std::int64_t lengths[] = {0, 1, 7, 8, 40, kPooledTextUnits, kPooledTextUnits + 1, 1000};
    constexpr std::size_t kBlocks = 3 * 64 + 5;  // several regions of a step, the last in part
    constexpr std::size_t kHeld = CRecordSpares::kRun;  // what the thread's spares may keep of a step
    for (const std::int64_t n : lengths) {
        SCOPED_TRACE(n);
        const bool pooled = n <= kPooledTextUnits;
        const std::size_t before = CountPooledTextBlocks();
        std::vector<WCHAR*> blocks;
        for (std::size_t i = 0; i < kBlocks; ++i) blocks.push_back(AllocTextBlock(n));
        ExpectApartAndWhole(blocks, n, 0);
        const std::size_t grown = CountPooledTextBlocks();
        if (pooled)
            EXPECT_GE(grown, before + kBlocks - kHeld);
        else
            EXPECT_EQ(grown, before);

        for (WCHAR* block : blocks) FreeTextBlock(block, n);
        FreeTextBlock(nullptr, n);
        EXPECT_LE(CountPooledTextBlocks(), before + kHeld);

        // Taken again, as by the next document: still whole, separate blocks.
        for (WCHAR*& block : blocks) block = AllocTextBlock(n);
        ExpectApartAndWhole(blocks, n, kBlocks);
        EXPECT_LE(CountPooledTextBlocks(), grown + kHeld);
        for (WCHAR* block : blocks) FreeTextBlock(block, n);
    }
}

TEST(TextBlocks, ABlockGivenBackServesTheNextTextOfItsStep) {
    struct Case {
        std::int64_t freed, made;
        bool sameStep;  // both fit the same 16-byte step
    };
    const Case cases[] = {{0, 7, true},  {7, 8, false},   {8, 15, true},
                          {15, 16, false}, {126, 127, true}, {64, 63, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.freed << " then " << c.made);
        WCHAR* kept = AllocTextBlock(c.freed);  // a neighbour, so that the freed block is not the only one
        WCHAR* block = AllocTextBlock(c.freed);
        FreeTextBlock(block, c.freed);
        WCHAR* next = AllocTextBlock(c.made);
        EXPECT_EQ(next == block, c.sameStep);
        Fill(next, c.made, 1);
        Fill(kept, c.freed, 2);
        EXPECT_TRUE(IsFilled(next, c.made, 1));
        FreeTextBlock(next, c.made);
        FreeTextBlock(kept, c.freed);
    }
}

TEST(TextBlocks, CopiesHoldTheUnitsAndATerminator) {
    const std::u16string texts[] = {u"", u"a", u"名称", std::u16string(127, u'长'), std::u16string(300, u'x')};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(text.size());
        const auto n = static_cast<std::int64_t>(text.size());
        WCHAR* block = CopyToTextBlock(text.data(), n);
        EXPECT_EQ(std::u16string(block), text);
        FreeTextBlock(block, n);
    }
}
