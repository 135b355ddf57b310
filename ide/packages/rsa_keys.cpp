// RSA keys over OpenSSL 3's EVP, decoder and encoder interfaces.
#include "ide/packages/rsa_keys.h"

#include <openssl/bio.h>
#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstring>

namespace {

// Hands the caller's passphrase to the PEM reader; never asks the terminal.
int PassphraseCallback(char* buffer, int size, int, void* user) {
    const char* passphrase = static_cast<const char*>(user);
    if (!passphrase) return 0;
    const std::size_t n = std::strlen(passphrase);
    if (n >= static_cast<std::size_t>(size)) return 0;
    std::memcpy(buffer, passphrase, n);
    return static_cast<int>(n);
}

bool IsRsa2048(EVP_PKEY* key) {
    return key && EVP_PKEY_is_a(key, "RSA") && EVP_PKEY_get_size(key) == kRsaKeyBytes;
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return n > 0 ? std::string(data, static_cast<std::size_t>(n)) : std::string();
}

// The key-derivation rounds an encryption algorithm of PKCS #8 asks for (PBES2 with PBKDF2, or the
// older single-algorithm schemes); -1 when they cannot be read or another derivation is named.
long DerivationRounds(const X509_ALGOR* algorithm) {
    long rounds = -1;
    if (OBJ_obj2nid(algorithm->algorithm) == NID_pbes2) {
        PBE2PARAM* pbes2 = static_cast<PBE2PARAM*>(
            ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBE2PARAM), algorithm->parameter));
        if (pbes2 && OBJ_obj2nid(pbes2->keyfunc->algorithm) == NID_id_pbkdf2) {
            PBKDF2PARAM* kdf = static_cast<PBKDF2PARAM*>(
                ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), pbes2->keyfunc->parameter));
            if (kdf) rounds = ASN1_INTEGER_get(kdf->iter);
            PBKDF2PARAM_free(kdf);
        }
        PBE2PARAM_free(pbes2);
        return rounds;
    }
    PBEPARAM* pbe = static_cast<PBEPARAM*>(ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBEPARAM), algorithm->parameter));
    if (pbe) rounds = ASN1_INTEGER_get(pbe->iter);
    PBEPARAM_free(pbe);
    return rounds;
}

// Whether an encrypted PKCS #8 key in the text asks for an acceptable number of rounds; true for a
// text that holds none (the key reader judges it).
bool KeyRoundsAllowed(const char* text) {
    if (!std::strstr(text, "ENCRYPTED PRIVATE KEY")) return true;
    BIO* bio = BIO_new_mem_buf(text, -1);
    X509_SIG* sealed = bio ? PEM_read_bio_PKCS8(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    if (!sealed) return false;
    const X509_ALGOR* algorithm = nullptr;
    X509_SIG_get0(sealed, &algorithm, nullptr);
    const long rounds = algorithm ? DerivationRounds(algorithm) : -1;
    X509_SIG_free(sealed);
    return rounds > 0 && rounds <= kMaxPrivateKeyRounds;
}

}  // namespace

evp_pkey_st* CRsaKeyPair::Load(const char* text, bool isPrivate, const char* passphrase) {
    Free();
    if (!text || !*text || (isPrivate && !KeyRoundsAllowed(text))) return nullptr;
    BIO* bio = BIO_new_mem_buf(text, -1);
    if (!bio) return nullptr;
    EVP_PKEY* key = nullptr;
    if (isPrivate) {
        m_plain = !std::strstr(text, "ENCRYPTED");
        key = PEM_read_bio_PrivateKey(bio, nullptr, PassphraseCallback, const_cast<char*>(passphrase));
    } else {
        OSSL_DECODER_CTX* decoder = OSSL_DECODER_CTX_new_for_pkey(&key, "PEM", "type-specific", "RSA",
                                                                  EVP_PKEY_PUBLIC_KEY, nullptr, nullptr);
        if (decoder && !OSSL_DECODER_from_bio(decoder, bio)) key = nullptr;
        OSSL_DECODER_CTX_free(decoder);
    }
    BIO_free(bio);
    if (!IsRsa2048(key)) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    m_key = key;
    return m_key;
}

evp_pkey_st* CRsaKeyPair::Generate(unsigned bits) {
    Free();
    m_key = EVP_RSA_gen(bits);
    return m_key;
}

void CRsaKeyPair::Free() {
    EVP_PKEY_free(m_key);
    m_key = nullptr;
}

bool RsaSignRaw(evp_pkey_st* key, const void* data, std::int64_t n, BYTE out[kRsaKeyBytes]) {
    if (!IsRsa2048(key)) return false;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    std::size_t length = kRsaKeyBytes;
    const bool ok = ctx && EVP_PKEY_sign_init(ctx) > 0 &&
                    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
                    EVP_PKEY_sign(ctx, out, &length, static_cast<const unsigned char*>(data),
                                  static_cast<std::size_t>(n)) > 0 &&
                    length == kRsaKeyBytes;
    EVP_PKEY_CTX_free(ctx);
    return ok;
}

bool RsaRecoverRaw(evp_pkey_st* key, const BYTE signature[kRsaKeyBytes], CMMem& out) {
    if (!IsRsa2048(key)) return false;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    BYTE recovered[kRsaKeyBytes];
    std::size_t length = sizeof recovered;
    const bool ok = ctx && EVP_PKEY_verify_recover_init(ctx) > 0 &&
                    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
                    EVP_PKEY_verify_recover(ctx, recovered, &length, signature, kRsaKeyBytes) > 0;
    EVP_PKEY_CTX_free(ctx);
    if (!ok) return false;
    out.EmptyKeepingBlock();
    out.Append(recovered, static_cast<std::int64_t>(length));
    return true;
}

bool RsaKeysMatch(evp_pkey_st* a, evp_pkey_st* b) { return a && b && EVP_PKEY_eq(a, b) == 1; }

std::string WriteRsaPublicKeyPem(evp_pkey_st* key) {
    std::string text;
    BIO* bio = BIO_new(BIO_s_mem());
    OSSL_ENCODER_CTX* encoder =
        OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_PUBLIC_KEY, "PEM", "type-specific", nullptr);
    if (bio && encoder && OSSL_ENCODER_to_bio(encoder, bio)) text = BioText(bio);
    OSSL_ENCODER_CTX_free(encoder);
    BIO_free(bio);
    return text;
}

std::string WritePrivateKeyPem(evp_pkey_st* key, const char* passphrase, int rounds) {
    std::string text;
    BIO* bio = BIO_new(BIO_s_mem());
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key);
    if (bio && info) {
        if (!passphrase || !*passphrase) {
            if (PEM_write_bio_PKCS8_PRIV_KEY_INFO(bio, info)) text = BioText(bio);
        } else {
            unsigned char salt[16];
            X509_SIG* sealed = nullptr;
            if (RAND_bytes(salt, sizeof salt) == 1)
                sealed = PKCS8_encrypt_ex(-1, EVP_aes_256_cbc(), passphrase,
                                          static_cast<int>(std::strlen(passphrase)), salt, sizeof salt,
                                          rounds, info, nullptr, nullptr);
            if (sealed && PEM_write_bio_PKCS8(bio, sealed)) text = BioText(bio);
            X509_SIG_free(sealed);
        }
    }
    PKCS8_PRIV_KEY_INFO_free(info);
    BIO_free(bio);
    return text;
}

std::string RsaKeyFingerprint(evp_pkey_st* key) {
    unsigned char* der = nullptr;
    std::size_t derLength = 0;
    OSSL_ENCODER_CTX* encoder =
        OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_PUBLIC_KEY, "DER", "type-specific", nullptr);
    const bool ok = encoder && OSSL_ENCODER_to_data(encoder, &der, &derLength);
    OSSL_ENCODER_CTX_free(encoder);
    if (!ok) return {};
    unsigned char digest[32];
    unsigned int n = 0;
    EVP_Digest(der, derLength, digest, &n, EVP_sha256(), nullptr);
    OPENSSL_free(der);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < n; ++i) {
        if (i) text += ':';
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 15];
    }
    return text;
}
