// Signature blocks: a byte block with an RSA signature over its SHA-512 digest and signing time,
// optionally enciphered under a password and compressed. Checking never sizes anything by the block
// before its digest has checked: a first pass inflates, deciphers and hashes in fixed chunks.
#pragma once

#include <cstdint>

#include "base/mem.h"

inline constexpr std::uint32_t kSignatureBlockMagic = 0x3D2AF899;
inline constexpr std::int64_t kSignatureHeaderBytes = 276;
inline constexpr std::int64_t kSignedRecordBytes = 72;
inline constexpr std::uint32_t kSignatureFlagPassword = 1;
inline constexpr std::uint32_t kSignatureFlagCompressed = 2;

struct SIGN_PARAMS {
    const char* private_key = nullptr;     // PEM text, zero-terminated
    const char* password = nullptr;        // UTF-8; null or empty: none
    std::uint64_t compress = 0;            // non-zero: compress the payload
    const char* key_passphrase = nullptr;  // unlocks an encrypted private key
};

struct VERIFY_PARAMS {
    const char* public_key = nullptr;  // PEM text of a PKCS #1 RSAPublicKey
    const char* password = nullptr;    // UTF-8; null or empty: none
    std::int64_t max_data = 0;         // the largest signed data accepted
    bool check_only = false;           // check the digest without filling out
};

// On success out holds the whole block; on failure out is unchanged.
bool SignDataBlock(const void* data, std::int64_t length, CMMem& out, const SIGN_PARAMS& params);
// On success out holds the signer's data; on failure out is unchanged.
bool VerifyDataBlock(const void* block, std::int64_t size, CMMem& out, const VERIFY_PARAMS& params);

// The signing time as an OLE Automation date from local time in whole seconds; 0.0 when it fails.
double CurrentOleDate();
