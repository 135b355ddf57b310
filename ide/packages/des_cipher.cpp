// DES through OpenSSL: DES-ECB from the legacy provider in a library context of its own, or
// DES-EDE3-ECB with the key three times where that provider is missing.
#include "ide/packages/des_cipher.h"

#include <cstdlib>
#include <cstring>

#include "model/crypto/crypto_library.h"

namespace {

// Keeps the legacy provider in a library context of its own, so loading it does not change the
// default context that the rest of the process uses. singleDes stays null when any step fails.
struct LegacyContext {
    OSSL_LIB_CTX* context = nullptr;
    EVP_CIPHER* singleDes = nullptr;
    LegacyContext() {
        const CCryptoLibrary* crypto = Crypto();
        context = crypto ? crypto->OSSL_LIB_CTX_new() : nullptr;
        if (!context) return;
        // Naming a provider explicitly stops OpenSSL from loading the default one by itself in
        // that context, so both are loaded here.
        if (crypto->OSSL_PROVIDER_load(context, "legacy") && crypto->OSSL_PROVIDER_load(context, "default"))
            singleDes = crypto->EVP_CIPHER_fetch(context, "DES-ECB", nullptr);
    }
};

const EVP_CIPHER* SingleDesCipher() {
    static const LegacyContext legacy;  // built once, thread-safe; lives to the end of the process
    return legacy.singleDes;
}

// Fetched once from the default context; a failed fetch is remembered as null too.
const EVP_CIPHER* TripleDesCipher() {
    static EVP_CIPHER* cipher =
        Crypto() ? Crypto()->EVP_CIPHER_fetch(nullptr, "DES-EDE3-ECB", nullptr) : nullptr;
    return cipher;
}

// Swaps the halves, then the pairs, then single bits: 0x01 becomes 0x10, 0x40 and finally 0x80.
BYTE ReverseBits(BYTE b) {
    b = static_cast<BYTE>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<BYTE>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<BYTE>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

}  // namespace

// Without libcrypto the schedule has no context, and keying it fails.
CDesSchedule::CDesSchedule() : m_ctx(Crypto() ? Crypto()->EVP_CIPHER_CTX_new() : nullptr) {
    if (Crypto() && !m_ctx) std::abort();
}

CDesSchedule::~CDesSchedule() {
    if (m_ctx) Crypto()->EVP_CIPHER_CTX_free(m_ctx);
}

bool DesSetKey(CDesSchedule& schedule, const BYTE key[8], int mode, DesEngine engine) {
    BYTE standard[24];
    for (int i = 0; i < 8; ++i) standard[i] = ReverseBits(key[i]);
    // With three equal keys, the encrypt-decrypt-encrypt chain of triple DES collapses to one DES
    // pass. Single DES reads only the first 8 bytes, so one buffer serves both ciphers.
    std::memcpy(standard + 8, standard, 8);
    std::memcpy(standard + 16, standard, 8);
    const EVP_CIPHER* cipher = nullptr;
    // Auto tries single DES and falls through to the triple form; SingleDes never falls back, and
    // TripleDes skips this step.
    if (engine != DesEngine::TripleDes) cipher = SingleDesCipher();
    if (!cipher && engine != DesEngine::SingleDes) cipher = TripleDesCipher();
    if (!cipher || !schedule.Handle()) return false;
    const CCryptoLibrary* crypto = Crypto();  // there since the cipher is
    crypto->EVP_CIPHER_CTX_reset(schedule.Handle());
    // OpenSSL takes 1 for encrypting, the reverse of mode. Padding is switched off because
    // deciphering would otherwise hold back the last block and the length check in DesCryptBlocks
    // would fail.
    const bool ok = crypto->EVP_CipherInit_ex2(schedule.Handle(), cipher, standard, nullptr,
                                               mode == 0 ? 1 : 0, nullptr) &&
                    crypto->EVP_CIPHER_CTX_set_padding(schedule.Handle(), 0);
    explicit_bzero(standard, sizeof standard);
    return ok;
}

bool DesCryptBlocks(CDesSchedule& schedule, BYTE* data, std::int64_t n) {
    // EVP_CipherUpdate takes an int length, so long buffers go in pieces of 1 MiB, a multiple of
    // 8. If a later piece fails, the earlier ones are already transformed.
    constexpr std::int64_t kChunk = std::int64_t{1} << 20;
    if (!schedule.Handle()) return false;
    const CCryptoLibrary* crypto = Crypto();  // there since the context is
    n -= n % 8;
    for (std::int64_t done = 0; done < n;) {
        const int step = static_cast<int>(n - done < kChunk ? n - done : kChunk);
        int written = 0;
        if (!crypto->EVP_CipherUpdate(schedule.Handle(), data + done, &written, data + done, step) ||
            written != step)
            return false;
        done += step;
    }
    return true;
}

bool DesCryptBlock(CDesSchedule& schedule, BYTE block[8]) { return DesCryptBlocks(schedule, block, 8); }

void DesKeyFromPassword(const char* password, BYTE key[8]) {
    std::memset(key, 0, 8);
    if (!password) return;
    for (std::size_t i = 0; password[i]; ++i) key[i % 8] ^= static_cast<BYTE>(password[i]);
}

// Four length bytes plus data, rounded up: n = 0 and n = 4 give 8, n = 5 gives 16.
std::int64_t DesFrameLength(std::int64_t n) { return (n + 4 + 7) / 8 * 8; }

bool DesEncryptFramed(const void* data, std::int64_t n, const char* password, CMMem& out) {
    if (n < 0 || n > 0x7FFFFFFF - 11) return false;
    const std::int64_t frame = DesFrameLength(n);
    CMMem result;
    BYTE* p = result.SetSize(frame);
    std::memset(p, 0, static_cast<std::size_t>(frame));
    const auto length = static_cast<std::uint32_t>(n);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(length >> (8 * i));
    if (n) std::memcpy(p + 4, data, static_cast<std::size_t>(n));
    // Works on the local result, so out keeps its old content on failure.
    if (!DesDecryptBuffer(p, frame, password, 1)) return false;
    out.SwapBlock(result);
    return true;
}

bool DesDecryptBuffer(BYTE* buffer, std::int64_t length, const char* password, int encipher) {
    BYTE key[8];
    DesKeyFromPassword(password, key);
    CDesSchedule schedule;
    const bool ok = DesSetKey(schedule, key, encipher ? 0 : 1) && DesCryptBlocks(schedule, buffer, length);
    explicit_bzero(key, sizeof key);
    return ok;
}
