// Certificate files, signing with them, and checking signed packages.
#include "ide/packages/signed_package.h"

#include <cstring>

#include "base/text_convert.h"
#include "base/text_escape.h"
#include "base/text_property_table.h"
#include "ide/packages/issuer_key.h"
#include "ide/packages/package_limits.h"
#include "ide/packages/rsa_keys.h"
#include "ide/packages/signature_block.h"

namespace {

std::uint32_t GetU32(const BYTE* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

void PutU32(BYTE* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

// The certificate's text table from its checked data; the publisher key as UTF-8 PEM text.
bool ReadCertificateTable(const CMMem& data, CTextPropertyTable& table, std::string& publisherKey) {
    // The conversion below reads up to a zero, so the data must end in one. The size test comes
    // first because an empty block has no last byte.
    if (data.GetSize() == 0 || data.GetData()[data.GetSize() - 1] != 0) return false;
    CWString text;
    ConvertUtf8ToWide(reinterpret_cast<const char*>(data.GetData()), text);
    // The reader's bounds keep an unchecked (claimed) certificate as cheap as a real one.
    std::int64_t limitLine = 0;
    table.LoadFromText(text.GetText(), false, &limitLine);
    // A positive line number means the text went over one of the reader's bounds, and such a table
    // is refused, not used in part.
    if (limitLine > 0) return false;
    const WCHAR* name = table.GetValue(u"name", nullptr);
    // A missing format_version takes the huge default and so fails the test, the same as a version
    // that is too new.
    if (IsEmptyText(name) || table.GetInt(u"format_version", 0x7FFFFFFF) > 1) return false;
    const CWString decoded = DecodeEscapedText(table.GetValue(u"key", u""));
    CMMem utf8;
    std::int64_t bytes = 0;
    ConvertWideToUtf8(decoded.GetText(), -1, utf8, &bytes);
    // A missing key entry was read as empty text and ends here with no bytes.
    if (bytes <= 0) return false;
    publisherKey.assign(reinterpret_cast<const char*>(utf8.GetData()), static_cast<std::size_t>(bytes));
    return true;
}

// Sets no password, so VerifyDataBlock refuses an enciphered certificate block. The size limit
// applies to issuer-signed and self-signed blocks alike.
bool CheckUnder(const BYTE* block, std::int64_t n, const char* key, CMMem& data) {
    VERIFY_PARAMS params;
    params.public_key = key;
    params.max_data = kMaxCertificateDataBytes;
    return VerifyDataBlock(block, n, data, params);
}

// The data of a plain certificate block before it is checked: only to find the key it claims.
bool ClaimedData(const BYTE* block, std::int64_t n, CMMem& data) {
    // Flags of 0 mean neither enciphered nor compressed, so the payload right after the header is
    // the data itself and can be copied without a reader.
    if (n < kSignatureHeaderBytes || GetU32(block) != kSignatureBlockMagic || GetU32(block + 8) != 0)
        return false;
    const auto length = static_cast<std::int32_t>(GetU32(block + 268));
    // The length comes from an unchecked block, so it is held against the certificate limit and
    // the real size before anything is copied.
    if (length <= 0 || length > kMaxCertificateDataBytes || n < length + kSignatureHeaderBytes) return false;
    data.EmptyKeepingBlock();
    data.Append(block + kSignatureHeaderBytes, length);
    return true;
}

}  // namespace

// text must not be null. Its end is found once and passed to ParseEscapedChar as the bound for
// each escape sequence.
CWString DecodeEscapedText(const WCHAR* text) {
    std::u16string decoded;
    const WCHAR* end = text;
    while (*end) ++end;
    for (const WCHAR* p = text; p < end;) {
        WCHAR c = 0;
        p = ParseEscapedChar(p, end, c);
        decoded += c;
    }
    return CWString(decoded.c_str());
}

// On success out points into bytes and owns nothing, so the file's bytes must outlive it. The key
// starts at offset 24 and the block follows directly.
bool ParseCertificateFile(const BYTE* bytes, std::int64_t n, CERTIFICATE_FILE& out) {
    if (!bytes || n < 24 || GetU32(bytes) != kCertificateFileMagic) return false;
    if (static_cast<std::int32_t>(GetU32(bytes + 4)) > 1 || GetU32(bytes + 8) != 1) return false;
    const auto keyLength = static_cast<std::int32_t>(GetU32(bytes + 16));
    const auto blockLength = static_cast<std::int32_t>(GetU32(bytes + 20));
    // The sum is done in 64 bits, as two lengths near 0x7FFFFFFF would overflow 32 bits and could
    // pass the test.
    if (keyLength <= 0 || blockLength <= 0 || n < 24 + std::int64_t{keyLength} + blockLength) return false;
    // The stored key length includes a closing zero; requiring it lets private_key be used as a C
    // string.
    if (bytes[24 + keyLength - 1] != 0) return false;
    out.private_key = reinterpret_cast<const char*>(bytes + 24);
    out.block = bytes + 24 + keyLength;
    out.block_length = blockLength;
    return true;
}

// Writes the layout that ParseCertificateFile reads. A PEM text of 1700 characters is stored with
// length 1701, which puts the block at 24 + 1701 = 1725.
void BuildCertificateFile(const std::string& privateKeyPem, const CMMem& block, CMMem& out) {
    BYTE header[24] = {};
    PutU32(header, kCertificateFileMagic);
    PutU32(header + 4, 1);
    PutU32(header + 8, 1);
    PutU32(header + 16, static_cast<std::uint32_t>(privateKeyPem.size() + 1));
    PutU32(header + 20, static_cast<std::uint32_t>(block.GetSize()));
    out.EmptyKeepingBlock();
    out.Append(header, 24);
    out.Append(privateKeyPem.c_str(), static_cast<std::int64_t>(privateKeyPem.size() + 1));
    out.Append(block.GetData(), block.GetSize());
}

bool BuildCertificateBlock(const CTextPropertyTable& table, const char* signerKeyPem,
                           const char* signerPassphrase, CMMem& out) {
    CWString text;
    if (!table.GetStore()->WriteText(text, 0, table.GetStore()->GetCount(), u"", 0)) return false;
    CMMem utf8;
    std::int64_t bytes = 0;
    ConvertWideToUtf8(text.GetText(), -1, utf8, &bytes);
    SIGN_PARAMS params;
    params.private_key = signerKeyPem;
    params.key_passphrase = signerPassphrase;
    // The + 1 signs the closing zero too, which ReadCertificateTable insists on. With no password
    // or compression set the flags stay 0, as ClaimedData needs to find the key of a self-signed
    // certificate.
    return SignDataBlock(utf8.GetData(), bytes + 1, out, params);
}

CertificateTrust CheckCertificateBlock(const BYTE* block, std::int64_t n, const char* issuerKey,
                                       CTextPropertyTable& table, std::string& publisherKey) {
    CMMem data;
    // A null issuerKey selects the issuer key from GetIssuerPublicKey. A block that checks under
    // the issuer's key but holds an unreadable table is None; it does not go on to the self-signed
    // test.
    if (CheckUnder(block, n, issuerKey ? issuerKey : GetIssuerPublicKey(), data))
        return ReadCertificateTable(data, table, publisherKey) ? CertificateTrust::Verified
                                                               : CertificateTrust::None;
    // Not the issuer's: the block may still be signed by the key it carries.
    std::string claimed;
    // The order matters: the claimed key is read from unchecked bytes, the block is checked under
    // it, and the table and key are then read again from the checked data. The first reading only
    // serves to find the key.
    if (!ClaimedData(block, n, data) || !ReadCertificateTable(data, table, claimed) ||
        !CheckUnder(block, n, claimed.c_str(), data) || !ReadCertificateTable(data, table, publisherKey))
        return CertificateTrust::None;
    // Unverified means only that the holder of the carried key signed the block; it says nothing
    // about who that is.
    return CertificateTrust::Unverified;
}

bool SignWithCertificate(const BYTE* certificate, std::int64_t certificateLength, const void* content,
                         std::int64_t contentLength, SIGN_WITH_CERTIFICATE& params, CMMem& out) {
    CERTIFICATE_FILE file;
    if (contentLength <= 0 || !ParseCertificateFile(certificate, certificateLength, file)) return false;
    CUniqueTextPropertyTable table;
    std::string publisherKey;
    // A self-signed certificate is good enough for signing, so Unverified passes and only None
    // stops here.
    if (CheckCertificateBlock(file.block, file.block_length, params.issuer_key, table, publisherKey) ==
        CertificateTrust::None)
        return false;
    CRsaKeyPair privateKey;
    CRsaKeyPair publicKey;
    // The private key must belong to the public key in the certificate, because receivers check
    // the content under that certified key.
    if (!privateKey.Load(file.private_key, true, params.key_passphrase) ||
        !publicKey.Load(publisherKey.c_str(), false) || !RsaKeysMatch(privateKey.Key(), publicKey.Key()))
        return false;
    params.plain_key = privateKey.WasPlain();

    SIGN_PARAMS sign;
    sign.private_key = file.private_key;
    sign.key_passphrase = params.key_passphrase;
    sign.password = params.password;
    sign.compress = 1;
    CMMem block;
    if (!SignDataBlock(content, contentLength, block, sign) || block.GetSize() > 0x7FFFFFFF) return false;
    VERIFY_PARAMS verify;
    verify.public_key = publisherKey.c_str();
    verify.password = params.password;
    verify.max_data = kMaxPackageContentBytes;
    verify.check_only = true;
    CMMem unused;
    // Checks the new block with the key, password and size limit that VerifySignedPackage will
    // use, so content it would refuse fails now. With check_only set, the data is not built a
    // second time.
    if (!VerifyDataBlock(block.GetData(), block.GetSize(), unused, verify)) return false;

    CMMem package;
    // Sized once for the header, the certificate block and the content block, so header stays
    // valid for both copies below. The private key from the certificate file is not copied in.
    BYTE* header = package.SetSize(kSignedPackageHeaderBytes + file.block_length + block.GetSize());
    std::memset(header, 0, kSignedPackageHeaderBytes);
    PutU32(header, kSignedPackageMagic);
    PutU32(header + 4, 1);
    PutU32(header + 8, 1);
    PutU32(header + 16, static_cast<std::uint32_t>(file.block_length));
    PutU32(header + 20, static_cast<std::uint32_t>(block.GetSize()));
    std::memcpy(header + kSignedPackageHeaderBytes, file.block, static_cast<std::size_t>(file.block_length));
    std::memcpy(header + kSignedPackageHeaderBytes + file.block_length, block.GetData(),
                static_cast<std::size_t>(block.GetSize()));
    out.SwapBlock(package);
    return true;
}

// Checks the certificate first, as it supplies the key for the content. The table may already be
// filled when the content then fails, so callers should use it only after true.
bool VerifySignedPackage(const BYTE* package, std::int64_t n, const char* password, const char* issuerKey,
                         CTextPropertyTable& table, CMMem& out, CertificateTrust* trust) {
    // Set to None up front and raised only at the very end, so a good certificate on bad content
    // still reports None.
    if (trust) *trust = CertificateTrust::None;
    if (!package || n < kSignedPackageHeaderBytes || GetU32(package) != kSignedPackageMagic) return false;
    if (static_cast<std::int32_t>(GetU32(package + 4)) > 1 || GetU32(package + 8) != 1) return false;
    const auto certLength = static_cast<std::int32_t>(GetU32(package + 16));
    const auto contentLength = static_cast<std::int32_t>(GetU32(package + 20));
    // Bytes beyond the two blocks are allowed, but both must lie wholly within n; the 64-bit sum
    // cannot wrap.
    if (certLength <= 0 || contentLength <= 0 ||
        n < kSignedPackageHeaderBytes + std::int64_t{certLength} + contentLength)
        return false;
    std::string publisherKey;
    const CertificateTrust checked = CheckCertificateBlock(package + kSignedPackageHeaderBytes, certLength,
                                                           issuerKey, table, publisherKey);
    if (checked == CertificateTrust::None) return false;
    VERIFY_PARAMS verify;
    verify.public_key = publisherKey.c_str();
    verify.password = password;
    verify.max_data = kMaxPackageContentBytes;
    if (!VerifyDataBlock(package + kSignedPackageHeaderBytes + certLength, contentLength, out, verify))
        return false;
    if (trust) *trust = checked;
    return true;
}

// Looks only at header fields and checks no signature, so the answer suits deciding whether to ask
// for a password and nothing more. A malformed package also gives false.
bool SignedPackageWantsPassword(const BYTE* package, std::int64_t n) {
    if (!package || n < kSignedPackageHeaderBytes || GetU32(package) != kSignedPackageMagic) return false;
    if (static_cast<std::int32_t>(GetU32(package + 4)) > 1 || GetU32(package + 8) > 1) return false;
    const auto certLength = static_cast<std::int32_t>(GetU32(package + 16));
    const auto contentLength = static_cast<std::int32_t>(GetU32(package + 20));
    // The content must hold at least a whole signature header, since its magic, version and flags
    // are read below.
    if (certLength <= 0 || contentLength < kSignatureHeaderBytes ||
        n < kSignedPackageHeaderBytes + std::int64_t{certLength} + contentLength)
        return false;
    const BYTE* block = package + kSignedPackageHeaderBytes + certLength;
    return GetU32(block) == kSignatureBlockMagic && static_cast<std::int32_t>(GetU32(block + 4)) <= 1 &&
           (GetU32(block + 8) & kSignatureFlagPassword);
}
