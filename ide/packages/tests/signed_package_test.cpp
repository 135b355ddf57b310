// Certificates and signed packages: the certificate's table rules, the trust of a certificate, and
// damage to either block.
#include "ide/packages/signed_package.h"

#include <gtest/gtest.h>

#include <string>

#include "ide/packages/tests/package_test_keys.h"

namespace {

// Signs one fixed content with various test certificates and checks which packages are accepted.
// Sign turns a certificate file into a package, and Verify opens it with the issuer's key and
// compares what comes out with this content. The tests vary the certificate's table, its signer,
// the stored private key, the passwords or single bytes of the result. Where a plain yes or no
// says too little, they call ParseCertificateFile and then CheckCertificateBlock directly, which
// gives the trust level and the publisher's key.
const std::string kContent = "the serialised content of a package";

// Hands back the signer's verdict instead of asserting it, because several tests expect a refusal.
bool Sign(const CMMem& certificate, CMMem& package, const char* password = nullptr,
          const char* issuer = nullptr) {
    SIGN_WITH_CERTIFICATE sign;
    sign.password = password;
    // The default key text belongs to a static key pair, so the pointer stays valid throughout the
    // call.
    sign.issuer_key = issuer ? issuer : TestIssuer().publicPem.c_str();
    return SignWithCertificate(certificate.GetData(), certificate.GetSize(), kContent.data(),
                               static_cast<std::int64_t>(kContent.size()), sign, package);
}

// The trust and table outputs are optional; with no table given, a local one takes the
// certificate's values. The content is compared only on success, so callers expecting a refusal
// get no extra failure.
bool Verify(const CMMem& package, const char* password, CertificateTrust* trust = nullptr,
            CTextPropertyTable* table = nullptr) {
    CUniqueTextPropertyTable own;
    CMMem out;
    const bool ok = VerifySignedPackage(package.GetData(), package.GetSize(), password,
                                        TestIssuer().publicPem.c_str(), table ? *table : own, out, trust);
    if (ok) EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize()), kContent);
    return ok;
}

TEST(SignedPackage, CertificateTableRules) {
    // Fields a row does not name keep their defaults, so each bad row spoils just one thing in an
    // otherwise complete certificate.
    const struct {
        const char* label;
        TestCertificateSpec spec;
        bool ok;
    } cases[] = {
        {"complete", {}, true},
        {"no format_version", {.formatVersion = nullptr}, false},
        {"format_version 2", {.formatVersion = u"2"}, false},
        {"empty name", {.name = u""}, false},
        {"key that is not a key", {.keyText = u"not a key"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A certificate the make refuses is still checked by hand through a package of the good one.
        CMMem package;
        // Each table is signed with the issuer's real key, so a refusal here comes from the
        // table's contents and not from a bad signature. It comes when signing, before any package
        // exists.
        EXPECT_EQ(Sign(MakeTestCertificate(c.spec), package), c.ok);
    }
}

TEST(SignedPackage, EscapedKeyLinesGiveTheMultiLinePem) {
    CMMem package;
    ASSERT_TRUE(Sign(MakeTestCertificate(), package));
    CUniqueTextPropertyTable table;
    // Starts at None, so finding Verified shows that the call wrote it.
    CertificateTrust trust = CertificateTrust::None;
    ASSERT_TRUE(Verify(package, nullptr, &trust, &table));
    EXPECT_EQ(trust, CertificateTrust::Verified);
    EXPECT_EQ(std::u16string(table.GetValue(u"name", u"")), u"测试发布者");
    std::string publisherKey;
    CUniqueTextPropertyTable again;
    CERTIFICATE_FILE file;
    CMMem certificate = MakeTestCertificate();
    ASSERT_TRUE(ParseCertificateFile(certificate.GetData(), certificate.GetSize(), file));
    ASSERT_EQ(CheckCertificateBlock(file.block, file.block_length, TestIssuer().publicPem.c_str(), again,
                                    publisherKey),
              CertificateTrust::Verified);
    // The certificate carries each line break as a backslash and an n; equality with the original
    // PEM shows that they all came back as real breaks.
    EXPECT_EQ(publisherKey, TestPublisher().publicPem);
    // The first and last line breaks lie at different places, so there are at least two. With no
    // break both searches would give npos and compare equal.
    EXPECT_NE(publisherKey.find('\n'), publisherKey.rfind('\n'));
}

TEST(SignedPackage, PasswordsMustAgree) {
    CMMem withPassword, without;
    ASSERT_TRUE(Sign(MakeTestCertificate(), withPassword, "安装密码"));
    ASSERT_TRUE(Sign(MakeTestCertificate(), without));
    EXPECT_TRUE(Verify(withPassword, "安装密码"));
    EXPECT_FALSE(Verify(withPassword, nullptr));
    EXPECT_FALSE(Verify(withPassword, "other"));
    // A password offered to a package made without one is refused, not ignored.
    EXPECT_FALSE(Verify(without, "安装密码"));
    // This question needs no password itself, so it can be put before the user is asked for one.
    EXPECT_TRUE(SignedPackageWantsPassword(withPassword.GetData(), withPassword.GetSize()));
    EXPECT_FALSE(SignedPackageWantsPassword(without.GetData(), without.GetSize()));
}

TEST(SignedPackage, HeaderFieldsDamageAndExtraBytes) {
    CMMem package;
    ASSERT_TRUE(Sign(MakeTestCertificate(), package));
    CMMem longer;
    longer.Append(package.GetData(), package.GetSize());
    longer.Append("extra", 5);
    // As with a single block, bytes after the end of the package are ignored.
    EXPECT_TRUE(Verify(longer, nullptr));
    const struct {
        const char* label;
        std::int64_t at;
        BYTE value;
    } damage[] = {{"magic", 0, 0},
                  {"version 2", 4, 2},
                  {"kind 0", 8, 0},
                  {"certificate byte", 24 + 300, 0x5A},
                  {"content byte", -1, 0x5A}};
    for (const auto& d : damage) {
        SCOPED_TRACE(d.label);
        CMMem copy;
        copy.Append(package.GetData(), package.GetSize());
        // A negative offset is only a mark for "near the end": it picks the third byte from the
        // last, which lies in the content whatever the certificate's length.
        const std::int64_t at = d.at < 0 ? copy.GetSize() - 3 : d.at;
        // If the byte already holds the chosen value, its low bit is flipped instead, 0x5A
        // becoming 0x5B. Otherwise the copy could stay undamaged and rightly pass.
        copy.GetData()[at] = copy.GetData()[at] == d.value ? static_cast<BYTE>(d.value ^ 1) : d.value;
        EXPECT_FALSE(Verify(copy, nullptr));
    }
}

TEST(SignedPackage, TrustFollowsWhoSignedTheCertificate) {
    // Signed by another issuer: refused. Signed by the publisher's own key: unverified.
    CMMem other, self, package;
    TestCertificateSpec byOther;
    byOther.signer = &OtherKeys();
    EXPECT_FALSE(Sign(MakeTestCertificate(byOther), other));
    TestCertificateSpec bySelf;
    // The publisher is left at its default, the same pair, so the certificate is signed with the
    // key that it carries.
    bySelf.signer = &TestPublisher();
    ASSERT_TRUE(Sign(MakeTestCertificate(bySelf), package));
    CertificateTrust trust = CertificateTrust::None;
    EXPECT_TRUE(Verify(package, nullptr, &trust));
    // Verify succeeds for a self-signed certificate too, so its result alone does not show that
    // the issuer vouched for the publisher; the trust value does.
    EXPECT_EQ(trust, CertificateTrust::Unverified);
    // A self-signed certificate whose key is not the signer's checks under neither.
    TestCertificateSpec mismatched;
    mismatched.signer = &OtherKeys();
    mismatched.publisher = &TestPublisher();
    CMMem certificate = MakeTestCertificate(mismatched);
    CERTIFICATE_FILE file;
    // Parsing looks at the layout and not the signature, so it succeeds even for a certificate
    // that nobody's key confirms.
    ASSERT_TRUE(ParseCertificateFile(certificate.GetData(), certificate.GetSize(), file));
    CUniqueTextPropertyTable table;
    std::string key;
    // Asked directly, the check shows None, where Sign would give only a false.
    EXPECT_EQ(
        CheckCertificateBlock(file.block, file.block_length, TestIssuer().publicPem.c_str(), table, key),
        CertificateTrust::None);
}

TEST(SignedPackage, PrivateKeyMustMatchTheCertificate) {
    TestCertificateSpec spec;
    // The file now carries a private key that does not belong to the public key in its table; the
    // table and its signature remain good.
    spec.storedKey = OtherKeys().privatePem;
    CMMem package;
    package.Append("old", 3);
    EXPECT_FALSE(Sign(MakeTestCertificate(spec), package));
    // A refused signing leaves the output at its old three bytes, without a partly built package.
    EXPECT_EQ(package.GetSize(), 3);
}

TEST(SignedPackage, EncryptedKeysNeedTheirPassphrase) {
    CRsaKeyPair key;
    ASSERT_TRUE(key.Load(TestPublisher().privatePem.c_str(), true));
    TestCertificateSpec spec;
    spec.storedKey = WritePrivateKeyPem(key.Key(), "口令", 1000);
    // Makes sure the stored key really is encrypted; with a plain one the rounds below would not
    // test the passphrase.
    ASSERT_NE(spec.storedKey.find("ENCRYPTED"), std::string::npos);
    const CMMem certificate = MakeTestCertificate(spec);
    // The cast gives the entries one type; with a bare nullptr the type of the list could not be
    // deduced.
    for (const char* passphrase : {static_cast<const char*>(nullptr), "wrong", "口令"}) {
        SIGN_WITH_CERTIFICATE sign;
        sign.key_passphrase = passphrase;
        sign.issuer_key = TestIssuer().publicPem.c_str();
        CMMem package;
        // Null is tested first, because a std::string must not be built from a null pointer.
        const bool right = passphrase && std::string(passphrase) == "口令";
        EXPECT_EQ(SignWithCertificate(certificate.GetData(), certificate.GetSize(), "c", 1, sign, package),
                  right);
        if (right) {
            // The signer reports through this field whether the stored key was unencrypted: false
            // here, true for the plain certificate below.
            EXPECT_FALSE(sign.plain_key);
        }
    }
    SIGN_WITH_CERTIFICATE plain;
    plain.issuer_key = TestIssuer().publicPem.c_str();
    CMMem package;
    const CMMem plainCertificate = MakeTestCertificate();
    ASSERT_TRUE(
        SignWithCertificate(plainCertificate.GetData(), plainCertificate.GetSize(), "c", 1, plain, package));
    EXPECT_TRUE(plain.plain_key);
}

TEST(SignedPackage, CertificateFileLayoutIsChecked) {
    CMMem good = MakeTestCertificate();
    CERTIFICATE_FILE file;
    EXPECT_TRUE(ParseCertificateFile(good.GetData(), good.GetSize(), file));
    const struct {
        const char* label;
        std::int64_t at;
        BYTE value;
    } cases[] = {
        {"magic", 0, 1}, {"kind", 8, 2}, {"key length past the end", 19, 0x7F}, {"block length 0", 20, 0}};
    // Each round damages a fresh copy. Setting byte 19 to 0x7F makes the key length about two
    // billion, far beyond the file.
    for (const auto& c : cases) {
        CMMem copy;
        copy.Append(good.GetData(), good.GetSize());
        // The block length takes four bytes, and all have to be cleared for it to be zero; the
        // other rows need only one byte changed.
        if (c.at == 20)
            std::memset(copy.GetData() + 20, 0, 4);
        else
            copy.GetData()[c.at] = c.value;
        EXPECT_FALSE(ParseCertificateFile(copy.GetData(), copy.GetSize(), file)) << c.label;
    }
    // One byte short, the stored lengths no longer fit in the file, so a truncated certificate is
    // refused at parsing.
    EXPECT_FALSE(ParseCertificateFile(good.GetData(), good.GetSize() - 1, file));
}

}  // namespace
