// The stream over a list of memory blocks: reads and skips across the blocks' bounds, empty blocks,
// the bytes remaining, and refused skips and short reads.
#include "base/span_input_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kWhole = "abcdefghijklmnopqrstuvwxyz";

// The whole text cut where the layout says (each cut a block's length; empty blocks included).
std::vector<CSpanInputStream::Span> Cut(const std::vector<std::int64_t>& lengths) {
    std::vector<CSpanInputStream::Span> spans;
    std::int64_t at = 0;
    for (std::int64_t length : lengths) {
        spans.push_back({reinterpret_cast<const BYTE*>(kWhole.data()) + at, length});
        at += length;
    }
    return spans;
}

}  // namespace

TEST(CSpanInputStream, ReadsAndSkipsAcrossBlocksAsOneStream) {
    const struct {
        std::vector<std::int64_t> blocks;
        std::vector<std::int64_t> steps;  // read so many bytes; a negative step skips its size
    } cases[] = {
        {{26}, {26}},
        {{4, 22}, {3, 2, 21}},
        {{0, 4, 0, 0, 10, 12}, {5, -6, 15}},
        {{1, 1, 1, 1, 22}, {-3, 2, -20, 1}},
        {{13, 0, 13}, {13, 13}},
    };
    for (const auto& c : cases) {
        CSpanInputStream stream(Cut(c.blocks));
        EXPECT_EQ(stream.GetRemainingBytes(), 26);
        std::string got, expected;
        std::int64_t at = 0;
        for (std::int64_t step : c.steps) {
            if (step < 0) {
                EXPECT_TRUE(stream.Skip(-step));
                at -= step;
                continue;
            }
            std::string part(std::size_t(step), '?');
            EXPECT_TRUE(stream.ReadExact(part.data(), step));
            got += part;
            expected += kWhole.substr(std::size_t(at), std::size_t(step));
            at += step;
            EXPECT_EQ(stream.GetRemainingBytes(), 26 - at);
        }
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(stream.IsSourceAtEnd());
    }
}

TEST(CSpanInputStream, RefusesSkipsAndReadsPastTheEnd) {
    CSpanInputStream skip(Cut({10, 16}));
    EXPECT_FALSE(skip.Skip(27));
    EXPECT_EQ(skip.GetErrorCode(), kStreamBadSkip);

    CSpanInputStream read(Cut({10, 16}));
    std::string part(30, '?');
    EXPECT_FALSE(read.ReadExact(part.data(), 30));
    EXPECT_EQ(read.GetErrorCode(), kStreamShortRead);
    EXPECT_EQ(part.substr(0, 26), kWhole);

    CSpanInputStream empty(std::vector<CSpanInputStream::Span>{});
    std::int32_t word = 0;
    EXPECT_TRUE(empty.IsSourceAtEnd());
    EXPECT_FALSE(empty.ReadInt32(&word));
}
