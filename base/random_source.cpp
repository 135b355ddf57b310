// A mutex-guarded 64-bit Mersenne twister, seeded from std::random_device unless a test seeds it.
#include "base/random_source.h"

#include <mutex>
#include <random>

namespace {

// Draws come from one process-wide generator that sits behind a mutex: a draw takes the lock,
// seeds the engine if nothing has yet, then advances it. SeedFromSystemOnce does not lock, so its
// caller must hold the mutex. A fixed seed also sets seeded, which keeps a later draw from
// replacing it with system randomness.
struct RandomSource {
    std::mutex lock;
    std::mt19937_64 engine;
    bool seeded = false;

    void SeedFromSystemOnce() {
        if (seeded) return;
        std::random_device device;
        std::seed_seq seq{device(), device(), device(), device(), device(), device(), device(), device()};
        engine.seed(seq);
        seeded = true;
    }
};

RandomSource& Source() {
    static RandomSource source;
    return source;
}

}  // namespace

void SeedRandomSource(std::uint64_t seed) {
    RandomSource& source = Source();
    std::lock_guard<std::mutex> guard(source.lock);
    source.engine.seed(seed);
    source.seeded = true;
}

std::uint32_t NextRandomWord() {
    RandomSource& source = Source();
    std::lock_guard<std::mutex> guard(source.lock);
    source.SeedFromSystemOnce();
    return static_cast<std::uint32_t>(source.engine() >> 32);
}

void FillNonZeroRandomBytes(void* bytes, std::int64_t n) {
    auto* out = static_cast<std::uint8_t*>(bytes);
    RandomSource& source = Source();
    std::lock_guard<std::mutex> guard(source.lock);
    source.SeedFromSystemOnce();
    std::uint64_t draw = 0;
    for (std::int64_t k = 0; k < n; ++k) {
        // One 64-bit draw serves eight bytes, lowest first: k = 10 takes bits 16-23 of the second
        // draw.
        if (k % 8 == 0) draw = source.engine();
        std::uint8_t b = static_cast<std::uint8_t>(draw >> (8 * (k % 8)));
        out[k] = b ? b : 1;
    }
}

std::int64_t RandomInRange(std::int64_t a, std::int64_t b) {
    // The distribution requires a <= b; this early return draws nothing, so the sequence does not
    // advance.
    if (b <= a) return a;
    RandomSource& source = Source();
    std::lock_guard<std::mutex> guard(source.lock);
    source.SeedFromSystemOnce();
    return std::uniform_int_distribution<std::int64_t>(a, b)(source.engine);
}
