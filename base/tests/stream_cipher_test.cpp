// The keystreams: a published RC4 vector, round trips, skipping, and the random state set-up.
#include "base/stream_cipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/random_source.h"

namespace {

// Checks the ciphers by running them from known states. A text key is stretched to 256 bytes and
// scheduled into a state, and each cipher call then changes the data in place and moves that state
// forward. A test that needs the same keystream twice must therefore start from a fresh copy of
// the state. The key must not be empty, since its length is used as a divisor.
CipherState StateFromKey(const std::string& key) {
    BYTE full[256];
    for (int k = 0; k < 256; ++k) full[k] = static_cast<BYTE>(key[k % key.size()]);  // RC4 repeats short keys
    CipherState state;
    Rc4KeySchedule(full, &state);
    return state;
}

// The multiplier is odd, so each run of 256 bytes holds every byte value once before the pattern
// repeats.
std::vector<BYTE> Sample(std::size_t n) {
    std::vector<BYTE> bytes(n);
    for (std::size_t k = 0; k < n; ++k) bytes[k] = static_cast<BYTE>(k * 37 + 11);
    return bytes;
}

// The modified keystream written out from its definition, one byte at a time.
std::vector<BYTE> ModifiedKeystream(CipherState state, std::size_t n) {
    // Works on the function's own copy of the state, so the caller's state stays at its starting
    // point for the cipher under test.
    auto step = [&state] {
        state.i = (state.i + 1) & 255;
        state.j = (state.j + state.s[state.i]) & 255;
        std::swap(state.s[state.i], state.s[state.j]);
    };
    std::vector<BYTE> out;
    for (std::size_t k = 0; k < n; ++k) {
        step();
        // Tests the entry at i after the first step: 0x05 has low bits 01 and causes one more
        // step, 0x06 does not. The second step is not tested again, so a byte costs two steps at
        // most.
        if ((state.s[state.i] & 3) == 1) step();
        out.push_back(state.s[(state.s[state.i] + state.s[state.j]) & 255]);
    }
    return out;
}

using CryptFn = void (*)(void*, std::int64_t, CipherState*);

}  // namespace

TEST(StreamCipher, Rc4MatchesThePublishedVector) {
    CipherState state = StateFromKey("Key");
    std::string text = "Plaintext";
    Rc4Crypt(text.data(), static_cast<std::int64_t>(text.size()), &state);
    const BYTE expected[] = {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3};
    EXPECT_EQ(std::memcmp(text.data(), expected, sizeof expected), 0);
}

TEST(StreamCipher, ModifiedKeystreamTakesASecondStepAfterLowBits01) {
    CipherState state = StateFromKey("Secret");
    // Enciphering zeros leaves the bare keystream in the buffer, which can be compared with the
    // reference directly.
    std::vector<BYTE> zeros(300, 0);
    std::vector<BYTE> reference = ModifiedKeystream(state, zeros.size());
    StreamCipherCryptV2(zeros.data(), static_cast<std::int64_t>(zeros.size()), &state);
    EXPECT_EQ(zeros, reference);

    // Plain RC4 from the same key must give other bytes, or the extra step would have had no
    // effect.
    CipherState rc4 = StateFromKey("Secret");
    std::vector<BYTE> plain(300, 0);
    Rc4Crypt(plain.data(), 300, &rc4);
    EXPECT_NE(plain, zeros);
}

TEST(StreamCipher, EachKeystreamRoundTripsAndSkipsAsItDeciphers) {
    struct Case {
        const char* name;
        CryptFn crypt;
        // Moves the state on without data. The modified cipher has no separate function for this
        // in the table and takes a null buffer instead.
        void (*skip)(std::int64_t, CipherState*);
    };
    const Case cases[] = {
        {"rc4", Rc4Crypt, Rc4Skip},
        {"modified", StreamCipherCryptV2,
         [](std::int64_t n, CipherState* s) { StreamCipherCryptV2(nullptr, n, s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CipherState start = StateFromKey("round trip");
        std::vector<BYTE> plain = Sample(1000);
        std::vector<BYTE> data = plain;
        CipherState writer = start;
        c.crypt(data.data(), 1000, &writer);
        EXPECT_NE(data, plain);

        CipherState reader = start;
        c.crypt(data.data(), 1000, &reader);
        EXPECT_EQ(data, plain);
        // Enciphering and deciphering the same length must leave the same state, or later data in
        // one stream would no longer line up.
        EXPECT_EQ(std::memcmp(&reader, &writer, sizeof reader), 0);

        CipherState skipped = start;
        c.skip(1000, &skipped);
        // Skipping 1000 bytes must end exactly where ciphering 1000 bytes does, including any
        // extra steps.
        EXPECT_EQ(std::memcmp(&skipped, &writer, sizeof skipped), 0);
    }
}

TEST(StreamCipher, IsPermutation256) {
    BYTE bytes[256];
    for (int k = 0; k < 256; ++k) bytes[k] = static_cast<BYTE>(255 - k);
    EXPECT_TRUE(IsPermutation256(bytes));
    // Now 237 occurs twice and 238 is missing, though every entry is still a valid byte.
    bytes[17] = bytes[18];
    EXPECT_FALSE(IsPermutation256(bytes));
}

TEST(StreamCipher, RandomStatesArePermutationsAndFollowTheSeed) {
    CipherState a, b, c;
    SeedRandomSource(42);
    InitRandomRc4State(&a);
    SeedRandomSource(42);
    InitRandomRc4State(&b);
    // Drawn without seeding again, so it continues the random sequence after b and must differ
    // from a.
    InitRandomRc4State(&c);
    EXPECT_TRUE(IsPermutation256(a.s));
    EXPECT_EQ(a.i, 0u);
    EXPECT_EQ(a.j, 0u);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_NE(std::memcmp(&a, &c, sizeof a), 0);
}
