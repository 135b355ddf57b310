// The layers around a component program's packed payload: the SM4 layer, the zlib layer with the
// inflated length after it, and the triple-DES layer, each keyed afresh on every save with the keys
// stored after the data. OpenSSL gives the block ciphers, zlib the compression.
#pragma once

#include <cstdint>
#include <memory>

#include "base/mem.h"
#include "base/output_stream.h"

struct evp_cipher_ctx_st;

// The largest payload the layers inflate: a stored length above it is refused.
inline constexpr std::int64_t kMaxInflatedPayloadBytes = std::int64_t{512} << 20;

// Eight random bytes with odd parity that are no weak or semi-weak DES key.
void MakeRandomDesKey(BYTE key[8]);

// Enciphering (at least 1 byte): units of 9 bytes, the first 8 one triple-DES block (encrypt-decrypt-
// encrypt with three fresh keys), the ninth XORed with a mask, the tail bytes XORed with the other;
// the three keys follow. Deciphering (at least 25 bytes) takes the keys from the end. False when the
// input is too short or the cipher fails.
bool TripleDesCipherBuffer(const BYTE* bytes, std::int64_t length, CMMem& out, bool encipher);

// The key schedule of one SM4 key, whose words enter the cipher in the system's own order.
class CSm4KeySchedule {
public:
    CSm4KeySchedule();
    ~CSm4KeySchedule();
    CSm4KeySchedule(const CSm4KeySchedule&) = delete;
    CSm4KeySchedule& operator=(const CSm4KeySchedule&) = delete;

    // False when the cipher is not available.
    bool SetKey(const BYTE key[16]);
    // Whole 16-byte blocks in place, their words in the cipher's own order; false when the cipher fails.
    bool CryptBlocks(BYTE* blocks, std::int64_t count, bool encrypt) const;

private:
    evp_cipher_ctx_st* m_encrypt;
    evp_cipher_ctx_st* m_decrypt;
};

// One block: the input's words enter in the system's order and the output is written in the
// standard's; deciphering is the inverse.
bool Sm4EncryptBlock(const BYTE in[16], BYTE out[16], const CSm4KeySchedule& schedule);
bool Sm4DecryptBlock(const BYTE in[16], BYTE out[16], const CSm4KeySchedule& schedule);

// Enciphering (at least 1 byte): units of 17 bytes, the first 16 one SM4 block under a fresh key, the
// 17th XORed with a mask, the tail bytes with the other; the key follows. Deciphering (at least 17
// bytes) takes the key from the end.
bool Sm4CipherBuffer(const BYTE* bytes, std::int64_t length, CMMem& out, bool encipher);

// The zlib stream of the bytes (level 6, window 15 bits, memory level 8) followed by their length as an
// int32.
bool ZlibCompressWithSize(const BYTE* bytes, std::int64_t length, CMMem& out);

// The packed payload of a component program from the program's payload P: SM4, then zlib, then DES.
bool EncodePackedPayload(const BYTE* bytes, std::int64_t length, CMMem& out);

// The same packing done while P is written: each run of written bytes goes through SM4 and into zlib, and
// zlib's output goes through DES as it comes, so no layer holds a copy of the whole payload and the
// layers work on bytes still in the cache. The keys are drawn when the first run is enciphered (so after
// the random material of the payload's own header), SM4's before DES's. Finish ends the layers; out
// then holds what EncodePackedPayload gives for the written bytes.
class CPackedPayloadWriter : public CBaseOutputStream {
public:
    explicit CPackedPayloadWriter(CMMem& out);
    ~CPackedPayloadWriter() override;

    bool WriteSink(const void* data, std::int64_t n) override;
    // False, with out emptied, when nothing was written, the payload is too long or a layer failed.
    bool Finish();

private:
    struct Layers;
    std::unique_ptr<Layers> m_layers;
};
// The reverse: P from the packed payload. The inflated length must be the stored one and at most
// kMaxInflatedPayloadBytes; damaged or short input gives false.
bool DecodePackedPayload(const BYTE* bytes, std::int64_t length, CMMem& out);
// The same on packed bytes held in a buffer, each layer deciphered where it lies: the buffer ends up
// holding P, or empty on failure. Only inflating takes a second buffer, and it gives the packed bytes'
// pages back as it passes them, so that about the larger of the two is resident at once.
bool DecodePackedPayloadInPlace(CMMem& bytes);
