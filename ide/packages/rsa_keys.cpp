// RSA keys over OpenSSL 3's EVP, decoder and encoder interfaces.
#include "ide/packages/rsa_keys.h"

#include <cstring>

#include "model/crypto/crypto_library.h"

namespace {

// Hands the caller's passphrase to the PEM reader; never asks the terminal.
int PassphraseCallback(char* buffer, int size, int, void* user) {
    // user is the passphrase pointer that Load passes to the PEM reader; it may be null.
    const char* passphrase = static_cast<const char*>(user);
    if (!passphrase) return 0;
    const std::size_t n = std::strlen(passphrase);
    // A passphrase that does not fit is refused and not cut, because a shortened one would be a
    // different passphrase. With a 1024-byte buffer, 1023 bytes still pass.
    if (n >= static_cast<std::size_t>(size)) return 0;
    std::memcpy(buffer, passphrase, n);
    return static_cast<int>(n);
}

// A key, a memory stream or an algorithm record exists only once libcrypto is open.
bool IsRsa2048(EVP_PKEY* key) {
    const CCryptoLibrary* crypto = Crypto();
    // key is tested first, so a null key returns false without touching crypto. For RSA the size
    // is the modulus length in bytes, 256 for 2048 bits.
    return key && crypto->EVP_PKEY_is_a(key, "RSA") && crypto->EVP_PKEY_get_size(key) == kRsaKeyBytes;
}

// BIO_CTRL_INFO gives a pointer into the stream's own buffer, so the text is copied here and
// callers may free the stream afterwards.
std::string BioText(BIO* bio) {
    const CCryptoLibrary* crypto = Crypto();
    char* data = nullptr;
    const long n = crypto->BIO_ctrl(bio, BIO_CTRL_INFO, 0, reinterpret_cast<char*>(&data));
    return n > 0 ? std::string(data, static_cast<std::size_t>(n)) : std::string();
}

// The key-derivation rounds an encryption algorithm of PKCS #8 asks for (PBES2 with PBKDF2, or the
// older single-algorithm schemes); -1 when they cannot be read or another derivation is named.
long DerivationRounds(const X509_ALGOR* algorithm) {
    const CCryptoLibrary* crypto = Crypto();
    long rounds = -1;
    // PBES2 nests its derivation: the outer parameter names the key function, whose own parameter
    // holds the count. The older schemes keep the count directly in a PBEPARAM. The free functions
    // accept null, so a failed unpacking needs no separate path.
    if (crypto->OBJ_obj2nid(algorithm->algorithm) == NID_pbes2) {
        PBE2PARAM* pbes2 = static_cast<PBE2PARAM*>(
            crypto->ASN1_TYPE_unpack_sequence(crypto->PBE2PARAM_it(), algorithm->parameter));
        if (pbes2 && crypto->OBJ_obj2nid(pbes2->keyfunc->algorithm) == NID_id_pbkdf2) {
            PBKDF2PARAM* kdf = static_cast<PBKDF2PARAM*>(
                crypto->ASN1_TYPE_unpack_sequence(crypto->PBKDF2PARAM_it(), pbes2->keyfunc->parameter));
            if (kdf) rounds = crypto->ASN1_INTEGER_get(kdf->iter);
            crypto->PBKDF2PARAM_free(kdf);
        }
        crypto->PBE2PARAM_free(pbes2);
        return rounds;
    }
    PBEPARAM* pbe = static_cast<PBEPARAM*>(
        crypto->ASN1_TYPE_unpack_sequence(crypto->PBEPARAM_it(), algorithm->parameter));
    if (pbe) rounds = crypto->ASN1_INTEGER_get(pbe->iter);
    crypto->PBEPARAM_free(pbe);
    return rounds;
}

// Whether an encrypted PKCS #8 key in the text asks for an acceptable number of rounds; true for a
// text that holds none (the key reader judges it).
bool KeyRoundsAllowed(const char* text) {
    // The count comes from the key text and sets how long decryption takes, so it is read from the
    // wrapper before the key is decrypted. Text in the older PEM style, marked by a "Proc-Type:
    // 4,ENCRYPTED" line, does not contain this phrase and passes on to the key reader.
    if (!std::strstr(text, "ENCRYPTED PRIVATE KEY")) return true;
    const CCryptoLibrary* crypto = Crypto();
    if (!crypto) return false;
    BIO* bio = crypto->BIO_new_mem_buf(text, -1);
    X509_SIG* sealed = bio ? crypto->PEM_read_bio_PKCS8(bio, nullptr, nullptr, nullptr) : nullptr;
    crypto->BIO_free(bio);
    if (!sealed) return false;
    const X509_ALGOR* algorithm = nullptr;
    // algorithm points into sealed, so the rounds must be read before sealed is freed.
    crypto->X509_SIG_get0(sealed, &algorithm, nullptr);
    const long rounds = algorithm ? DerivationRounds(algorithm) : -1;
    crypto->X509_SIG_free(sealed);
    // An unreadable count arrives as -1 and is refused along with zero.
    return rounds > 0 && rounds <= kMaxPrivateKeyRounds;
}

}  // namespace

// The object owns the returned key, which stays valid until the next Load, Generate or Free. The
// old key is released first, so a failed Load leaves none.
evp_pkey_st* CRsaKeyPair::Load(const char* text, bool isPrivate, const char* passphrase) {
    Free();
    if (!text || !*text || (isPrivate && !KeyRoundsAllowed(text))) return nullptr;
    const CCryptoLibrary* crypto = Crypto();
    if (!crypto) return nullptr;
    BIO* bio = crypto->BIO_new_mem_buf(text, -1);
    if (!bio) return nullptr;
    EVP_PKEY* key = nullptr;
    if (isPrivate) {
        // The shorter word catches both markings, the "ENCRYPTED PRIVATE KEY" header and the older
        // "Proc-Type: 4,ENCRYPTED" line. The flag is set before the key is read, so it means
        // something only when Load succeeds.
        m_plain = !std::strstr(text, "ENCRYPTED");
        key =
            crypto->PEM_read_bio_PrivateKey(bio, nullptr, PassphraseCallback, const_cast<char*>(passphrase));
    } else {
        // For RSA, "type-specific" is the PKCS #1 form, with the header "RSA PUBLIC KEY";
        // WriteRsaPublicKeyPem writes the same form.
        OSSL_DECODER_CTX* decoder = crypto->OSSL_DECODER_CTX_new_for_pkey(
            &key, "PEM", "type-specific", "RSA", EVP_PKEY_PUBLIC_KEY, nullptr, nullptr);
        if (decoder && !crypto->OSSL_DECODER_from_bio(decoder, bio)) key = nullptr;
        crypto->OSSL_DECODER_CTX_free(decoder);
    }
    crypto->BIO_free(bio);
    // Covers a failed read as well, since IsRsa2048 is false for null and EVP_PKEY_free accepts
    // it.
    if (!IsRsa2048(key)) {
        crypto->EVP_PKEY_free(key);
        return nullptr;
    }
    m_key = key;
    return m_key;
}

evp_pkey_st* CRsaKeyPair::Generate(unsigned bits) {
    Free();
    const CCryptoLibrary* crypto = Crypto();
    if (!crypto) return nullptr;
    // The function is variadic and reads the size as a size_t, so the cast is required. The size
    // is not checked here, but RsaSignRaw and RsaRecoverRaw refuse a key that fails IsRsa2048.
    m_key = crypto->EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<std::size_t>(bits));
    return m_key;
}

void CRsaKeyPair::Free() {
    // A key can exist only if the library was opened, so Crypto() needs no test here. Clearing the
    // pointer makes a second call harmless.
    if (m_key) Crypto()->EVP_PKEY_free(m_key);
    m_key = nullptr;
}

// No digest is set on the context, so the bytes are padded and signed as they stand, without a
// hash identifier. PKCS #1 padding takes at least 11 bytes, which leaves 256 - 11 = 245 for data
// with a 2048-bit key; longer input fails.
bool RsaSignRaw(evp_pkey_st* key, const void* data, std::int64_t n, BYTE out[kRsaKeyBytes]) {
    if (!IsRsa2048(key)) return false;
    const CCryptoLibrary* crypto = Crypto();
    EVP_PKEY_CTX* ctx = crypto->EVP_PKEY_CTX_new(key, nullptr);
    // Passes the capacity of out in and receives the number of bytes written.
    std::size_t length = kRsaKeyBytes;
    const bool ok = ctx && crypto->EVP_PKEY_sign_init(ctx) > 0 &&
                    crypto->EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
                    crypto->EVP_PKEY_sign(ctx, out, &length, static_cast<const unsigned char*>(data),
                                          static_cast<std::size_t>(n)) > 0 &&
                    length == kRsaKeyBytes;
    crypto->EVP_PKEY_CTX_free(ctx);
    return ok;
}

// The reverse of RsaSignRaw: it gives back the signed bytes with the padding removed. Success
// shows only that the padding was right, so the caller still has to compare the content. out is
// left alone on failure.
bool RsaRecoverRaw(evp_pkey_st* key, const BYTE signature[kRsaKeyBytes], CMMem& out) {
    if (!IsRsa2048(key)) return false;
    const CCryptoLibrary* crypto = Crypto();
    EVP_PKEY_CTX* ctx = crypto->EVP_PKEY_CTX_new(key, nullptr);
    BYTE recovered[kRsaKeyBytes];
    std::size_t length = sizeof recovered;
    const bool ok = ctx && crypto->EVP_PKEY_verify_recover_init(ctx) > 0 &&
                    crypto->EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
                    crypto->EVP_PKEY_verify_recover(ctx, recovered, &length, signature, kRsaKeyBytes) > 0;
    crypto->EVP_PKEY_CTX_free(ctx);
    if (!ok) return false;
    out.EmptyKeepingBlock();
    out.Append(recovered, static_cast<std::int64_t>(length));
    return true;
}

// EVP_PKEY_eq returns negative values for keys it cannot compare, hence the test for exactly 1. It
// compares the public parts, so a private key matches its public key.
bool RsaKeysMatch(evp_pkey_st* a, evp_pkey_st* b) { return a && b && Crypto()->EVP_PKEY_eq(a, b) == 1; }

std::string WriteRsaPublicKeyPem(evp_pkey_st* key) {
    const CCryptoLibrary* crypto = Crypto();
    if (!crypto) return {};
    std::string text;
    BIO* bio = crypto->BIO_new(crypto->BIO_s_mem());
    OSSL_ENCODER_CTX* encoder =
        crypto->OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_PUBLIC_KEY, "PEM", "type-specific", nullptr);
    if (bio && encoder && crypto->OSSL_ENCODER_to_bio(encoder, bio)) text = BioText(bio);
    crypto->OSSL_ENCODER_CTX_free(encoder);
    crypto->BIO_free(bio);
    return text;
}

// Writes PKCS #8, in plain form when the passphrase is null or empty. Any failure gives an empty
// text.
std::string WritePrivateKeyPem(evp_pkey_st* key, const char* passphrase, int rounds) {
    const CCryptoLibrary* crypto = Crypto();
    if (!crypto) return {};
    std::string text;
    BIO* bio = crypto->BIO_new(crypto->BIO_s_mem());
    PKCS8_PRIV_KEY_INFO* info = crypto->EVP_PKEY2PKCS8(key);
    if (bio && info) {
        if (!passphrase || !*passphrase) {
            if (crypto->PEM_write_bio_PKCS8_PRIV_KEY_INFO(bio, info)) text = BioText(bio);
        } else {
            unsigned char salt[16];
            X509_SIG* sealed = nullptr;
            // With -1 as the scheme and a cipher given, libcrypto uses PBES2 with PBKDF2, the form
            // DerivationRounds reads. If rounds exceeds kMaxPrivateKeyRounds, Load will refuse the
            // key. Without random bytes for the salt, sealed stays null and nothing is written.
            if (crypto->RAND_bytes(salt, sizeof salt) == 1)
                sealed = crypto->PKCS8_encrypt_ex(-1, crypto->EVP_aes_256_cbc(), passphrase,
                                                  static_cast<int>(std::strlen(passphrase)), salt,
                                                  sizeof salt, rounds, info, nullptr, nullptr);
            if (sealed && crypto->PEM_write_bio_PKCS8(bio, sealed)) text = BioText(bio);
            crypto->X509_SIG_free(sealed);
        }
    }
    crypto->PKCS8_PRIV_KEY_INFO_free(info);
    crypto->BIO_free(bio);
    return text;
}

// Hashes the PKCS #1 DER form of the public key, so a private key and its public key give the same
// text. The 32 bytes of SHA-256 become 64 digits and 31 colons, 95 characters.
std::string RsaKeyFingerprint(evp_pkey_st* key) {
    const CCryptoLibrary* crypto = Crypto();
    if (!crypto) return {};
    unsigned char* der = nullptr;
    std::size_t derLength = 0;
    OSSL_ENCODER_CTX* encoder =
        crypto->OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_PUBLIC_KEY, "DER", "type-specific", nullptr);
    // Because der starts as null, the encoder allocates the buffer, which must be released through
    // libcrypto's own CRYPTO_free.
    const bool ok = encoder && crypto->OSSL_ENCODER_to_data(encoder, &der, &derLength);
    crypto->OSSL_ENCODER_CTX_free(encoder);
    if (!ok) return {};
    unsigned char digest[32];
    unsigned int n = 0;
    crypto->EVP_Digest(der, derLength, digest, &n, crypto->EVP_sha256(), nullptr);
    crypto->CRYPTO_free(der, OPENSSL_FILE, OPENSSL_LINE);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < n; ++i) {
        if (i) text += ':';
        // High half first: 0x3F gives '3' and then 'F'.
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 15];
    }
    return text;
}
