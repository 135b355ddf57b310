// Signature blocks and their DES: the published DES vector through both engines, the block's edge
// cases as one table, and the raw RSA record under the signature.
#include "ide/packages/signature_block.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstring>
#include <string>

#include "ide/packages/des_cipher.h"
#include "ide/packages/package_limits.h"
#include "ide/packages/tests/package_test_keys.h"

namespace {

// Runs the DES routines against a known vector, then signs data into blocks and checks them with
// right, wrong and damaged input. SignedBlock and Check are the shared pair: one signs with the
// test publisher's key, the other verifies with that key unless given another. Two tests go below
// this level: one builds a block by hand around an empty payload, the other undoes the RSA step to
// read the padding and record. ReverseBits turns the vector's key into the bit order DesSetKey
// takes, so 0x13 (00010011) becomes 0xC8 (11001000).
BYTE ReverseBits(BYTE b) {
    BYTE r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i)) r |= static_cast<BYTE>(0x80 >> i);
    return r;
}

TEST(SignatureBlock, DesMatchesTheFipsVectorOnBothEngines) {
    // FIPS 46 worked example: key 133457799BBCDFF1, plain 0123456789ABCDEF, cipher 85E813540F0AB405.
    const BYTE standardKey[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    const BYTE plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const BYTE cipher[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
    BYTE key[8];  // our keys number their bits from the low bit of each byte
    // Only the key is turned round; the plain and cipher blocks go through in their standard
    // order.
    for (int i = 0; i < 8; ++i) key[i] = ReverseBits(standardKey[i]);
    // Triple DES with one key in all three places enciphers, deciphers and enciphers again, which
    // comes to a single DES, so one vector serves both engines.
    for (DesEngine engine : {DesEngine::SingleDes, DesEngine::TripleDes}) {
        CDesSchedule schedule;
        ASSERT_TRUE(DesSetKey(schedule, key, 0, engine));
        BYTE block[8];
        std::memcpy(block, plain, 8);
        ASSERT_TRUE(DesCryptBlock(schedule, block));
        EXPECT_EQ(0, std::memcmp(block, cipher, 8)) << static_cast<int>(engine);
        // The direction belongs to the schedule, not to DesCryptBlock, so the key is set again
        // with 1 to turn the block back.
        ASSERT_TRUE(DesSetKey(schedule, key, 1, engine));
        ASSERT_TRUE(DesCryptBlock(schedule, block));
        EXPECT_EQ(0, std::memcmp(block, plain, 8));
    }
}

TEST(SignatureBlock, PasswordFoldingAndFrames) {
    BYTE a[8], b[8];
    DesKeyFromPassword("abcdefghi", a);  // the ninth byte folds onto the first
    // Index 8 wraps round to byte 0 and is combined by exclusive or: 0x61 ^ 0x69 leaves 0x08.
    EXPECT_EQ(a[0], 'a' ^ 'i');
    // Keys differing only in the top bit of a byte (the parity bit) encipher alike.
    DesKeyFromPassword("Abcdefgh", a);
    // 0xC1 is 'A' (0x41) with the top bit set. The literal is split because a hex escape would run
    // on and take the following "bcdef" as digits.
    DesKeyFromPassword(
        "\xC1"
        "bcdefgh",
        b);
    EXPECT_EQ(a[0] ^ b[0], 0x80);
    CMMem x, y;
    ASSERT_TRUE(DesEncryptFramed("data", 4, "Abcdefgh", x));
    ASSERT_TRUE(DesEncryptFramed("data", 4,
                                 "\xC1"
                                 "bcdefgh",
                                 y));
    ASSERT_EQ(x.GetSize(), 8);
    // Equal output also means that the frame holds nothing random: the same data under an
    // equivalent key gives the same bytes.
    EXPECT_EQ(0, std::memcmp(x.GetData(), y.GetData(), 8));
    // The frame takes four bytes besides the data, rounded up to whole blocks of eight: 4 + 4
    // fills one block, while 5 + 4 = 9 needs two.
    ASSERT_TRUE(DesEncryptFramed("datax", 5, "p", x));
    EXPECT_EQ(x.GetSize(), 16);
}

// Signing and checking have separate passwords so that they can disagree; null means none. The ok
// field is the result expected of the check alone, as signing has to succeed in each row.
struct BlockCase {
    const char* label;
    const char* signPassword;
    bool compress;
    const char* checkPassword;
    bool ok;
};

TEST(SignatureBlock, SignAndCheckCases) {
    // The long run of one letter gives compression something to shrink, and the leading text adds
    // bytes outside ASCII.
    const std::string data = "模块内容 " + std::string(3000, 'x');
    const BlockCase cases[] = {
        {"plain", nullptr, false, nullptr, true},
        {"compressed", nullptr, true, nullptr, true},
        {"password", "secret", false, "secret", true},
        {"password compressed", "secret", true, "secret", true},
        {"password missing at check", "secret", true, nullptr, false},
        {"password needless at check", nullptr, true, "secret", false},
        {"wrong password", "secret", true, "secreT", false},
        {"empty password is none", "", true, nullptr, true},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.label);
        SIGN_PARAMS sign;
        sign.private_key = TestPublisher().privatePem.c_str();
        sign.password = c.signPassword;
        sign.compress = c.compress;
        CMMem block;
        ASSERT_TRUE(SignDataBlock(data.data(), static_cast<std::int64_t>(data.size()), block, sign));
        VERIFY_PARAMS verify;
        verify.public_key = TestPublisher().publicPem.c_str();
        verify.password = c.checkPassword;
        CMMem out;
        // Old contents in the output tell the two outcomes apart: success has to replace them with
        // the data, failure has to leave them as they were.
        out.Append("keep", 4);
        // The password must agree both ways: a needless one is refused just as a missing one is.
        EXPECT_EQ(VerifyDataBlock(block.GetData(), block.GetSize(), out, verify), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize()), data);
        } else {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize()), "keep");
        }
    }
}

// Returns a value, so it can only use EXPECT: a failed signing is recorded and the caller goes on
// with whatever the block holds.
CMMem SignedBlock(const std::string& data, const char* password = nullptr, bool compress = true) {
    SIGN_PARAMS sign;
    sign.private_key = TestPublisher().privatePem.c_str();
    sign.password = password;
    sign.compress = compress;
    CMMem block;
    EXPECT_TRUE(SignDataBlock(data.data(), static_cast<std::int64_t>(data.size()), block, sign));
    return block;
}

// For tests that ask only whether a block is accepted; the recovered data is dropped.
bool Check(const CMMem& block, const char* password = nullptr,
           const std::string& key = TestPublisher().publicPem) {
    VERIFY_PARAMS verify;
    verify.public_key = key.c_str();
    verify.password = password;
    CMMem out;
    return VerifyDataBlock(block.GetData(), block.GetSize(), out, verify);
}

TEST(SignatureBlock, DamageAndAppendedBytes) {
    CMMem block = SignedBlock("some content to sign", "pw");
    CMMem longer;
    longer.Append(block.GetData(), block.GetSize());
    longer.Append("trailing", 8);
    // Bytes after the payload do not spoil the check, so a block can be read from the front of a
    // longer buffer.
    EXPECT_TRUE(Check(longer, "pw"));
    // The signature starts at byte 12 and is 256 bytes long, so it covers 12 to 267. The offsets
    // thus hit the start of the header, the signature, a byte just after it, and the sixth byte of
    // the payload.
    for (std::int64_t at :
         {std::int64_t{0}, std::int64_t{20}, std::int64_t{270}, kSignatureHeaderBytes + 5}) {
        CMMem copy;
        copy.Append(block.GetData(), block.GetSize());
        // Flipping a bit changes the byte whatever it held. Each round starts from a fresh copy,
        // so exactly one bit is wrong.
        copy.GetData()[at] ^= 1;
        EXPECT_FALSE(Check(copy, "pw")) << at;
    }
    // The block is undamaged here and the password right; only the key differs.
    EXPECT_FALSE(Check(block, "pw", OtherKeys().publicPem));
}

TEST(SignatureBlock, KeySizesOtherThan2048AreRefused) {
    for (unsigned bits : {1024u, 4096u}) {
        const TestKeyPair keys = MakeTestKeyPair(bits);
        SIGN_PARAMS sign;
        sign.private_key = keys.privatePem.c_str();
        CMMem block;
        EXPECT_FALSE(SignDataBlock("x", 1, block, sign)) << bits;
        // The checking side gets a block signed with the 2048-bit publisher key and a public key
        // of the other size.
        EXPECT_FALSE(Check(SignedBlock("x"), nullptr, keys.publicPem)) << bits;
    }
}

TEST(SignatureBlock, EmptyDataAndEmptyPayload) {
    SIGN_PARAMS sign;
    sign.private_key = TestPublisher().privatePem.c_str();
    CMMem block;
    // Signing refuses empty data, so the block with an empty payload below has to be put together
    // by hand.
    EXPECT_FALSE(SignDataBlock("", 0, block, sign));
    // A block whose payload is empty and carries neither flag checks the digest of empty data.
    BYTE record[kSignedRecordBytes] = {};
    unsigned int n = 0;
    // SHA-512 fills the first 64 bytes of the record; the rest stays zero, and the check accepts
    // it so.
    EVP_Digest("", 0, record, &n, EVP_sha512(), nullptr);
    CRsaKeyPair key;
    ASSERT_TRUE(key.Load(TestPublisher().privatePem.c_str(), true));
    BYTE header[kSignatureHeaderBytes] = {0x99, 0xF8, 0x2A, 0x3D, 1};
    // The signature goes to offset 12 of the header, where the raw signature test below reads it
    // back.
    ASSERT_TRUE(RsaSignRaw(key.Key(), record, kSignedRecordBytes, header + 12));
    CMMem empty;
    empty.Append(header, kSignatureHeaderBytes);
    VERIFY_PARAMS verify;
    verify.public_key = TestPublisher().publicPem.c_str();
    CMMem out;
    out.Append("x", 1);
    EXPECT_TRUE(VerifyDataBlock(empty.GetData(), empty.GetSize(), out, verify));
    // The output held one byte before the call, so a size of 0 shows that success emptied it.
    EXPECT_EQ(out.GetSize(), 0);
}

TEST(SignatureBlock, RawSignatureHoldsPaddingAndTheRecord) {
    const std::string data = "record check";
    CMMem block = SignedBlock(data, nullptr, false);
    CRsaKeyPair key;
    ASSERT_TRUE(key.Load(TestPublisher().publicPem.c_str(), false));
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key.Key(), nullptr);
    ASSERT_TRUE(ctx);
    BYTE raw[kRsaKeyBytes];
    std::size_t length = sizeof raw;
    ASSERT_GT(EVP_PKEY_verify_recover_init(ctx), 0);
    // Without a padding mode OpenSSL returns the whole 256-byte block; with PKCS #1 padding it
    // would strip the very bytes examined below. The mode can be set only after the init call.
    ASSERT_GT(EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_NO_PADDING), 0);
    ASSERT_GT(EVP_PKEY_verify_recover(ctx, raw, &length, block.GetData() + 12, kRsaKeyBytes), 0);
    EVP_PKEY_CTX_free(ctx);
    ASSERT_EQ(length, static_cast<std::size_t>(kRsaKeyBytes));
    EXPECT_EQ(raw[0], 0x00);
    EXPECT_EQ(raw[1], 0x01);
    // The 3 stands for the leading 00 and 01 and the 00 that ends the FF run, so 2 + pad + 1 +
    // record fills the key size exactly.
    const std::size_t pad = kRsaKeyBytes - kSignedRecordBytes - 3;
    for (std::size_t i = 0; i < pad; ++i) ASSERT_EQ(raw[2 + i], 0xFF) << i;
    EXPECT_EQ(raw[2 + pad], 0x00);
    BYTE digest[64];
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), digest, &n, EVP_sha512(), nullptr);
    // The record starts right after the separator: 64 bytes of digest, then the time as an
    // eight-byte double.
    EXPECT_EQ(0, std::memcmp(raw + 3 + pad, digest, 64));
    double when = 0;
    // Copied out rather than read through a pointer, since this position need not be aligned for a
    // double.
    std::memcpy(&when, raw + 3 + pad + 64, 8);
    EXPECT_GT(when, 40000.0);  // a date after 2009 in days since 1899-12-30
}

}  // namespace
