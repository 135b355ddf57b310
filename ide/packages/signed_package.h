// Certificate files (.qcert: a publisher's private key and the certificate block that vouches for its
// public key) and signed packages (.qcip: a copy of the certificate block and a content signature
// block). A certificate checks under the issuer key ("verified") or only under its own ("unverified").
#pragma once

#include <cstdint>
#include <string>

#include "base/mem.h"

class CTextPropertyTable;

inline constexpr std::uint32_t kCertificateFileMagic = 0x991ACD05;
inline constexpr std::uint32_t kSignedPackageMagic = 0x873AF615;
inline constexpr std::int64_t kSignedPackageHeaderBytes = 24;

enum class CertificateTrust { None, Verified, Unverified };

// The parts of a certificate file, pointing into the caller's bytes.
struct CERTIFICATE_FILE {
    const char* private_key = nullptr;  // zero-terminated PEM text
    const BYTE* block = nullptr;
    std::int64_t block_length = 0;
};
bool ParseCertificateFile(const BYTE* bytes, std::int64_t n, CERTIFICATE_FILE& out);
// A certificate file of the given key text and certificate block.
void BuildCertificateFile(const std::string& privateKeyPem, const CMMem& block, CMMem& out);
// A certificate block: the table text signed with the signer's key (no password, not compressed).
bool BuildCertificateBlock(const CTextPropertyTable& table, const char* signerKeyPem,
                           const char* signerPassphrase, CMMem& out);

// Checks a certificate block: under the issuer key, else under the key it carries itself. Fills the
// table and the publisher's key (PEM) on success.
CertificateTrust CheckCertificateBlock(const BYTE* block, std::int64_t n, const char* issuerKey,
                                       CTextPropertyTable& table, std::string& publisherKey);

struct SIGN_WITH_CERTIFICATE {
    const char* password = nullptr;        // installation password, UTF-8; empty: none
    const char* key_passphrase = nullptr;  // unlocks the certificate's private key
    const char* issuer_key = nullptr;      // null: GetIssuerPublicKey()
    bool plain_key = false;                // out: the private key was stored without encryption
};
// Signs content with a certificate file. The certificate must check and its private key must match
// the key it vouches for, and the finished package must check, or out stays unchanged.
bool SignWithCertificate(const BYTE* certificate, std::int64_t certificateLength, const void* content,
                         std::int64_t contentLength, SIGN_WITH_CERTIFICATE& params, CMMem& out);

// Checks a signed package; on success out holds the content, table the certificate's entries (also
// set when a later step fails) and trust how the certificate checked.
bool VerifySignedPackage(const BYTE* package, std::int64_t n, const char* password, const char* issuerKey,
                         CTextPropertyTable& table, CMMem& out, CertificateTrust* trust);

// The text with its C-style escapes decoded (\n, \x41 ...), as certificate values are written.
CWString DecodeEscapedText(const WCHAR* text);

// The quick test before asking for a password: a well-formed header whose content block is enciphered.
bool SignedPackageWantsPassword(const BYTE* package, std::int64_t n);
