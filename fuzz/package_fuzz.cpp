// Fuzzing the readers of install packages. The first byte picks the stage: the signed-package and
// certificate headers, the payload after a valid signature (inflating, deciphering, hashing), or the
// content reader with the tree validator, whose planned paths must all lie below the target.
#include <cstring>
#include <string>
#include <vector>

#include "base/text_property_table.h"
#include "fuzz/fuzz_support.h"
#include "ide/packages/package_content.h"
#include "ide/packages/package_tree.h"
#include "ide/packages/rsa_keys.h"
#include "ide/packages/signature_block.h"
#include "ide/packages/signed_package.h"

namespace {

struct FuzzKeys {
    CRsaKeyPair pair;
    std::string publicPem;
    FuzzKeys() {
        pair.Generate();
        publicPem = WriteRsaPublicKeyPem(pair.Key());
    }
};

FuzzKeys& Keys() {
    static FuzzKeys keys;
    return keys;
}

void PutU32(BYTE* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

void Headers(const BYTE* data, std::int64_t size) {
    CUniqueTextPropertyTable table;
    CMMem out;
    CertificateTrust trust = CertificateTrust::None;
    // A self-signed certificate checks as unverified under any issuer key; only "verified" needs the
    // fuzzer's key, which never signs a certificate.
    if (VerifySignedPackage(data, size, "pw", Keys().publicPem.c_str(), table, out, &trust) &&
        trust == CertificateTrust::Verified)
        FuzzFinding("a certificate verified under an issuer key that never signed it");
    CERTIFICATE_FILE file;
    if (ParseCertificateFile(data, size, file) &&
        (file.block < data || file.block + file.block_length > data + size))
        FuzzFinding("a certificate block outside its file");
}

// Input: 4 bytes of flags, then the payload; the header carries a valid signature of a fixed record.
void Payload(const BYTE* data, std::int64_t size) {
    if (size < 4) return;
    CMMem block;
    BYTE* header = block.SetSize(kSignatureHeaderBytes);
    std::memset(header, 0, kSignatureHeaderBytes);
    PutU32(header, kSignatureBlockMagic);
    PutU32(header + 4, 1);
    std::memcpy(header + 8, data, 4);
    static BYTE signature[kRsaKeyBytes];
    static const bool signedOnce = [] {
        const BYTE record[kSignedRecordBytes] = {7};
        return RsaSignRaw(Keys().pair.Key(), record, kSignedRecordBytes, signature);
    }();
    if (!signedOnce) FuzzFinding("the fuzzer's key cannot sign");
    std::memcpy(header + 12, signature, kRsaKeyBytes);
    PutU32(header + 268, static_cast<std::uint32_t>(size - 4));
    PutU32(header + 272, XorFoldChecksum(data + 4, size - 4));
    block.Append(data + 4, size - 4);
    VERIFY_PARAMS params;
    params.public_key = Keys().publicPem.c_str();
    params.password = (data[0] & kSignatureFlagPassword) ? "pw" : nullptr;
    params.max_data = 1 << 20;
    CMMem out;
    if (VerifyDataBlock(block.GetData(), block.GetSize(), out, params))
        FuzzFinding("a payload matched a digest it was not made from");
}

bool IsPlainBelow(const std::string& path, const std::string& target) {
    if (path.rfind(target + "/", 0) != 0) return false;
    std::size_t start = target.size() + 1;
    for (;;) {
        const std::size_t end = path.find('/', start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void Content(const BYTE* data, std::int64_t size) {
    CQComInstallPackage package;
    if (!package.LoadFromMemory(data, size)) return;
    const bool valid = ValidatePackedTree(package.root, nullptr);
    const std::string target = "/target/lib";
    std::vector<std::string> paths;
    const bool planned = PlanPackagePaths(package.root, target, paths);
    if (planned != valid) FuzzFinding("the validator and the path planner disagree");
    for (const std::string& path : paths)
        if (!IsPlainBelow(path, target)) FuzzFinding("a planned path leaves the target");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const BYTE* rest = data + 1;
    const auto n = static_cast<std::int64_t>(size - 1);
    switch (data[0] % 3) {
        case 0:
            Headers(rest, n);
            break;
        case 1:
            Payload(rest, n);
            break;
        default:
            Content(rest, n);
            break;
    }
    return 0;
}
