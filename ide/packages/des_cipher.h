// The DES block cipher of package signature blocks: the password folded onto an 8-byte key whose bits
// are numbered from the low bit of each byte, ECB over 8-byte blocks, and the length-prefixed frame.
// The cipher itself is OpenSSL's.
#pragma once

#include <cstdint>

#include "base/mem.h"

struct evp_cipher_ctx_st;

enum class DesEngine {
    Auto,       // single DES of the legacy provider where present, else the triple form
    SingleDes,  // DES-ECB of the legacy provider; fails where the provider is missing
    TripleDes,  // DES-EDE3-ECB with the key three times: the same function, slower
};

// The schedule of one call: built by DesSetKey, used by DesCryptBlock.
class CDesSchedule {
public:
    CDesSchedule();
    ~CDesSchedule();
    CDesSchedule(const CDesSchedule&) = delete;
    CDesSchedule& operator=(const CDesSchedule&) = delete;

    evp_cipher_ctx_st* Handle() const { return m_ctx; }

private:
    evp_cipher_ctx_st* m_ctx;
};

// mode 0 enciphers, mode 1 deciphers. False when no engine is available.
bool DesSetKey(CDesSchedule& schedule, const BYTE key[8], int mode, DesEngine engine = DesEngine::Auto);
// Transforms one 8-byte block in place.
bool DesCryptBlock(CDesSchedule& schedule, BYTE block[8]);
// Transforms n / 8 whole blocks in place (n a multiple of 8).
bool DesCryptBlocks(CDesSchedule& schedule, BYTE* data, std::int64_t n);

// XORs each password byte into key byte i mod 8; the empty password gives the all-zero key.
void DesKeyFromPassword(const char* password, BYTE key[8]);
// Frame: the 32-bit length n, the data, zeros up to a multiple of 8; enciphered under the password.
std::int64_t DesFrameLength(std::int64_t n);
bool DesEncryptFramed(const void* data, std::int64_t n, const char* password, CMMem& out);
// Key from the password, schedule by flag (0 decipher, 1 encipher), length / 8 whole blocks in place.
bool DesDecryptBuffer(BYTE* buffer, std::int64_t length, const char* password, int encipher);
