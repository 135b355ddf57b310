// RC4 and the modified keystream, and the random set-up of a keystream state.
#include "base/stream_cipher.h"

#include <utility>

#include "base/random_source.h"

namespace {

// One RC4 step on local copies of the indices; returns the keystream byte.
inline BYTE Rc4Step(BYTE* s, BYTE& i, BYTE& j) {
    i = static_cast<BYTE>(i + 1);
    j = static_cast<BYTE>(j + s[i]);
    std::swap(s[i], s[j]);
    return s[static_cast<BYTE>(s[i] + s[j])];
}

inline BYTE ModifiedStep(BYTE* s, BYTE& i, BYTE& j) {
    BYTE k = Rc4Step(s, i, j);
    if ((s[i] & 3) == 1) k = Rc4Step(s, i, j);
    return k;
}

// Runs `step` n times over the state, XORing the output into the buffer when there is one.
template <BYTE (*Step)(BYTE*, BYTE&, BYTE&)>
void RunKeystream(void* buffer, std::int64_t n, CipherState* state) {
    BYTE i = static_cast<BYTE>(state->i);
    BYTE j = static_cast<BYTE>(state->j);
    auto* p = static_cast<BYTE*>(buffer);
    if (p) {
        for (std::int64_t k = 0; k < n; ++k) p[k] ^= Step(state->s, i, j);
    } else {
        for (std::int64_t k = 0; k < n; ++k) Step(state->s, i, j);
    }
    state->i = i;
    state->j = j;
}

}  // namespace

void Rc4Crypt(void* buffer, std::int64_t n, CipherState* state) { RunKeystream<Rc4Step>(buffer, n, state); }

void Rc4Skip(std::int64_t n, CipherState* state) { RunKeystream<Rc4Step>(nullptr, n, state); }

void StreamCipherCryptV2(void* buffer, std::int64_t n, CipherState* state) {
    RunKeystream<ModifiedStep>(buffer, n, state);
}

bool IsPermutation256(const BYTE* bytes) {
    bool seen[256] = {};
    for (int k = 0; k < 256; ++k) {
        if (seen[bytes[k]]) return false;
        seen[bytes[k]] = true;
    }
    return true;
}

void Rc4KeySchedule(const BYTE* key, CipherState* state) {
    for (int k = 0; k < 256; ++k) state->s[k] = static_cast<BYTE>(k);
    BYTE j = 0;
    for (int k = 0; k < 256; ++k) {
        j = static_cast<BYTE>(j + state->s[k] + key[k]);
        std::swap(state->s[k], state->s[j]);
    }
    state->i = 0;
    state->j = 0;
}

void InitRandomRc4State(CipherState* state) {
    BYTE key[256];
    FillNonZeroRandomBytes(key, sizeof key);
    Rc4KeySchedule(key, state);
}
