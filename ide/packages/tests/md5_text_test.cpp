// MD5 digest text: the test texts of RFC 1321 and digests fed in pieces.
#include "ide/packages/md5_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Digests the text in one update. The buffer holds 32 digits and the terminating zero.
std::string DigestOf(const std::string& text) {
    CMd5Context context;
    Md5Update(context, text.data(), static_cast<std::int64_t>(text.size()));
    char out[33];
    Md5FinalHex(context, out);
    return out;
}

TEST(Md5Text, RfcTestSuite) {
    // The 62-byte text leaves no room in its 64-byte block for the padding byte and the 8-byte
    // length, so the padding spills into a second block. The 80-byte text fills more than one
    // block by itself.
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(DigestOf(c.text), c.digest) << c.text;
}

TEST(Md5Text, AlwaysThirtyTwoLowerCaseDigitsWithLeadingZeros) {
    // "a" digests to 0c..., whose first byte is below 16.
    const std::string digest = DigestOf("a");
    ASSERT_EQ(digest.size(), 32u);
    // A formatter that drops leading zeros would write only c for the first byte and come out
    // short of 32 digits.
    EXPECT_EQ(digest.substr(0, 2), "0c");
    for (char c : digest) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << digest;
}

TEST(Md5Text, PiecesGiveTheDigestOfTheWhole) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
    // The splits sit around the 64-byte block edge and around 56, where the length field starts in
    // the last block. 0 makes the first piece empty and 299 leaves one byte for the second.
    for (std::size_t split : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 128u, 299u}) {
        CMd5Context context;
        Md5Update(context, text.data(), static_cast<std::int64_t>(split));
        Md5Update(context, text.data() + split, static_cast<std::int64_t>(text.size() - split));
        char out[33];
        Md5FinalHex(context, out);
        EXPECT_EQ(out, DigestOf(text)) << split;
    }
}

}  // namespace
