// The keystreams of enciphered streams: RC4 and a modified RC4 that takes a second step whenever the
// new S[i] ends in binary 01. Both work on a 264-byte state: the permutation, then the indices i and j.
#pragma once

#include <cstdint>

#include "port/win_types.h"

struct CipherState {
    BYTE s[256];
    std::uint32_t i;
    std::uint32_t j;
};
static_assert(sizeof(CipherState) == 264, "the cipher state is stored as 264 bytes");

// XORs n bytes with the RC4 keystream.
void Rc4Crypt(void* buffer, std::int64_t n, CipherState* state);
// Advances the RC4 keystream by n bytes without output.
void Rc4Skip(std::int64_t n, CipherState* state);
// XORs n bytes with the modified keystream; with a null buffer only advances it by n bytes.
void StreamCipherCryptV2(void* buffer, std::int64_t n, CipherState* state);
// True when the 256 bytes hold every value 0-255 exactly once.
bool IsPermutation256(const BYTE* bytes);
// Runs the RC4 key schedule over a 256-byte key; i and j become 0.
void Rc4KeySchedule(const BYTE* key, CipherState* state);
// A state from a fresh random key of 256 non-zero bytes.
void InitRandomRc4State(CipherState* state);
