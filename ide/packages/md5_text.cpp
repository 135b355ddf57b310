// MD5 digest text over OpenSSL's digest.
#include "ide/packages/md5_text.h"

#include <cstdlib>

#include "model/crypto/crypto_library.h"

// A digest has no way to fail: without libcrypto (its reason is on standard error) the program ends.
CMd5Context::CMd5Context() : m_ctx(nullptr) {
    const CCryptoLibrary* crypto = Crypto();
    if (crypto) m_ctx = crypto->EVP_MD_CTX_new();
    // The test of m_ctx comes first: with no library it is null, and crypto is never dereferenced.
    if (!m_ctx || !crypto->EVP_DigestInit_ex(m_ctx, crypto->EVP_md5(), nullptr)) std::abort();
}

// The constructor ends the program unless the library is loaded, so Crypto() is not null here.
CMd5Context::~CMd5Context() { Crypto()->EVP_MD_CTX_free(m_ctx); }

void Md5Update(CMd5Context& context, const void* bytes, std::int64_t length) {
    if (length > 0) Crypto()->EVP_DigestUpdate(context.Handle(), bytes, static_cast<std::size_t>(length));
}

void Md5FinalHex(CMd5Context& context, char out[33]) {
    static const char kDigits[] = "0123456789abcdef";
    // Sized for OpenSSL's largest digest; MD5 fills the first 16 bytes, the only ones turned into
    // text.
    unsigned char digest[EVP_MAX_MD_SIZE] = {};
    unsigned int n = 0;
    Crypto()->EVP_DigestFinal_ex(context.Handle(), digest, &n);
    for (int i = 0; i < 16; ++i) {
        // High half first, so 0x3A becomes "3a".
        out[2 * i] = kDigits[digest[i] >> 4];
        out[2 * i + 1] = kDigits[digest[i] & 15];
    }
    out[32] = 0;
}

const WCHAR* HashCommandLineText(const WCHAR* text, CWString& out) {
    out.Free();
    if (IsEmptyText(text)) return out.GetText();
    CMd5Context context;
    for (const WCHAR* p = text; *p; ++p) {
        // Splitting by value keeps the digest independent of the machine's byte order: unit 0x4E2D
        // is fed as 2D, then 4E.
        const unsigned char bytes[2] = {static_cast<unsigned char>(*p & 0xFF),
                                        static_cast<unsigned char>(*p >> 8)};
        Md5Update(context, bytes, 2);
    }
    char hex[33];
    Md5FinalHex(context, hex);
    for (const char* c = hex; *c; ++c) out.AddChar(static_cast<WCHAR>(*c));
    return out.GetText();
}
