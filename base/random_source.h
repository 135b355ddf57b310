// The one source of random material (cipher keys, filler bytes, temporary names): a generator seeded
// from the system's random device on first use, or with a fixed seed so that tests are reproducible.
#pragma once

#include <cstdint>

// Restarts the generator from a fixed seed: the random material drawn afterwards repeats run for run.
void SeedRandomSource(std::uint64_t seed);
// The next 32 random bits.
std::uint32_t NextRandomWord();
// A number from a to b, both included (a when b is not above a).
std::int64_t RandomInRange(std::int64_t a, std::int64_t b);
// n random bytes of which none is zero (a zero draw becomes 1).
void FillNonZeroRandomBytes(void* bytes, std::int64_t n);
