// Fuzzing certificate files (.qcert) as the package maker reads them. The first byte picks the form:
// the whole file as it stands, or a file that the fuzzer's issuer signs around the input's private key
// text and certificate text (split at the first zero byte), so that the table and the key readers see
// what a real certificate would carry. A certificate that signs must give a package that checks back
// to the same content. The keys are made once per process.
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "ide/packages/rsa_keys.h"
#include "ide/packages/signature_block.h"
#include "ide/packages/signed_package.h"

namespace {

struct FuzzIssuer {
    std::string privatePem;
    std::string publicPem;
    FuzzIssuer() {
        CRsaKeyPair pair;
        if (!pair.Generate()) FuzzFinding("no key");
        privatePem = WritePrivateKeyPem(pair.Key(), nullptr);
        publicPem = WriteRsaPublicKeyPem(pair.Key());
    }
};

// A certificate file of the key text and the certificate text, the block signed by the issuer.
bool IssuedFile(const FuzzIssuer& issuer, const std::uint8_t* data, std::size_t size, CMMem& file) {
    const auto* zero = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    if (!zero) return false;
    const std::string key(reinterpret_cast<const char*>(data), static_cast<std::size_t>(zero - data));
    const std::string text(reinterpret_cast<const char*>(zero + 1), static_cast<std::size_t>(data + size - zero - 1));
    SIGN_PARAMS params;
    params.private_key = issuer.privatePem.c_str();
    CMMem block;
    if (!SignDataBlock(text.c_str(), static_cast<std::int64_t>(text.size() + 1), block, params))
        FuzzFinding("the issuer cannot sign");
    BuildCertificateFile(key, block, file);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzIssuer issuer;
    if (size < 1) return 0;
    CMMem file;
    if (data[0] & 1) {
        if (!IssuedFile(issuer, data + 1, size - 1, file)) return 0;
    } else {
        file.Append(data + 1, static_cast<std::int64_t>(size - 1));
    }
    static const char content[] = "package content";
    SIGN_WITH_CERTIFICATE sign;
    sign.issuer_key = issuer.publicPem.c_str();
    sign.key_passphrase = "pw";
    CMMem package;
    if (!SignWithCertificate(file.GetData(), file.GetSize(), content, sizeof content, sign, package)) return 0;
    CUniqueTextPropertyTable table;
    CMMem out;
    CertificateTrust trust = CertificateTrust::None;
    if (!VerifySignedPackage(package.GetData(), package.GetSize(), nullptr, issuer.publicPem.c_str(), table, out,
                             &trust) ||
        out.GetSize() != static_cast<std::int64_t>(sizeof content) ||
        std::memcmp(out.GetData(), content, sizeof content) != 0)
        FuzzFinding("a signed package does not check back to its content");
    return 0;
}
