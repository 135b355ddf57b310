// RSA keys of package signing: PEM private keys (encrypted PKCS #8 or plain, never a prompt on the
// terminal), PKCS #1 public keys, the raw PKCS #1 v1.5 signature of a short record and its recovery,
// and the writers the default certificate and the tests use.
#pragma once

#include <cstdint>
#include <string>

#include "base/mem.h"

struct evp_pkey_st;

inline constexpr int kRsaKeyBytes = 256;  // 2048-bit keys only
inline constexpr int kPrivateKeyRounds = 600000;
// The most key-derivation rounds an encrypted private key read from a file may ask for; a key asking
// for more is refused before any round runs, so a hostile file cannot hold the program for hours.
inline constexpr long kMaxPrivateKeyRounds = 4000000;

class CRsaKeyPair {
public:
    CRsaKeyPair() = default;
    ~CRsaKeyPair() { Free(); }
    CRsaKeyPair(const CRsaKeyPair&) = delete;
    CRsaKeyPair& operator=(const CRsaKeyPair&) = delete;

    // Reads a private key (PEM, any form; an encrypted one under passphrase) or a PKCS #1 public key.
    // Null unless the text holds an RSA key of 2048 bits.
    evp_pkey_st* Load(const char* text, bool isPrivate, const char* passphrase = nullptr);
    // A fresh key (2048 bits unless a test asks for another size).
    evp_pkey_st* Generate(unsigned bits = 2048);
    void Free();

    evp_pkey_st* Key() const { return m_key; }
    // Whether the last private key read was stored without encryption.
    bool WasPlain() const { return m_plain; }

private:
    evp_pkey_st* m_key = nullptr;
    bool m_plain = false;
};

// PKCS #1 v1.5 (block type 1) private-key encryption of data into kRsaKeyBytes bytes.
bool RsaSignRaw(evp_pkey_st* key, const void* data, std::int64_t n, BYTE out[kRsaKeyBytes]);
// Recovers what RsaSignRaw signed; false when the padding does not check.
bool RsaRecoverRaw(evp_pkey_st* key, const BYTE signature[kRsaKeyBytes], CMMem& out);
// True when both hold the same public key.
bool RsaKeysMatch(evp_pkey_st* a, evp_pkey_st* b);

// The PEM text of the public key as PKCS #1 RSAPublicKey; empty on failure.
std::string WriteRsaPublicKeyPem(evp_pkey_st* key);
// Encrypted PKCS #8 (PBES2, AES-256-CBC, PBKDF2 over SHA-256, the given rounds); empty passphrase:
// the plain PKCS #8 form. Empty on failure.
std::string WritePrivateKeyPem(evp_pkey_st* key, const char* passphrase, int rounds = kPrivateKeyRounds);
// SHA-256 of the key's PKCS #1 public form as upper-case hexadecimal pairs joined by ':'.
std::string RsaKeyFingerprint(evp_pkey_st* key);
