// The random source: reproducible after a seed, and never a zero byte where non-zero bytes are asked.
#include "base/random_source.h"

#include <gtest/gtest.h>

#include <vector>

// Checks that the shared random source is a repeatable function of its seed. The generator is
// global state, so each test seeds it before drawing, and the replay must draw in the same order:
// the bytes first, then the word.
TEST(RandomSource, SeedMakesTheMaterialRepeat) {
    SeedRandomSource(7);
    std::vector<std::uint8_t> first(100);
    FillNonZeroRandomBytes(first.data(), 100);
    std::uint32_t word = NextRandomWord();

    SeedRandomSource(7);
    std::vector<std::uint8_t> again(100);
    FillNonZeroRandomBytes(again.data(), 100);
    EXPECT_EQ(first, again);
    EXPECT_EQ(NextRandomWord(), word);

    SeedRandomSource(8);
    FillNonZeroRandomBytes(again.data(), 100);
    EXPECT_NE(first, again);
}

TEST(RandomSource, NonZeroBytesAreNeverZeroAndStillVary) {
    SeedRandomSource(1);
    // At 100000 draws over 255 values each value is expected about 392 times, so the check that
    // all of them turn up does not hang on luck.
    std::vector<std::uint8_t> bytes(100000);
    FillNonZeroRandomBytes(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    bool seen[256] = {};
    for (std::uint8_t b : bytes) seen[b] = true;
    EXPECT_FALSE(seen[0]);
    for (int v = 1; v < 256; ++v) EXPECT_TRUE(seen[v]) << v;
}
