// The libcrypto table opened at first use: every function found in the real library and working, and a
// library file that is missing or lacks the functions refused with a reason that names it.
#include "model/crypto/crypto_library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The names of the table's empty entries.
std::vector<std::string> EmptyEntries(const CCryptoLibrary& table) {
    std::vector<std::string> empty;
#define QUARR_CRYPTO_FUNCTION(name) \
    if (!table.name) empty.push_back(#name);
#include "model/crypto/crypto_functions.inc"
#undef QUARR_CRYPTO_FUNCTION
    return empty;
}

std::string Hex(const unsigned char* bytes, unsigned n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned k = 0; k < n; ++k) {
        text += kDigits[bytes[k] >> 4];
        text += kDigits[bytes[k] & 15];
    }
    return text;
}

TEST(CryptoLibrary, OpensEveryFunctionOfTheProgramsLibrary) {
    CCryptoLibrary table;
    std::string error;
    ASSERT_TRUE(OpenCryptoLibrary(CryptoLibraryFile(), table, error)) << error;
    EXPECT_EQ(EmptyEntries(table), std::vector<std::string>());
    // The entries are the functions of their names: published digests of "abc".
    struct Case {
        decltype(&::EVP_md5) digest;
        const char* expected;
    };
    const Case cases[] = {
        {table.EVP_md5, "900150983cd24fb0d6963f7d28e17f72"},
        {table.EVP_sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    };
    for (const Case& c : cases) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned n = 0;
        ASSERT_EQ(table.EVP_Digest("abc", 3, digest, &n, c.digest(), nullptr), 1);
        EXPECT_EQ(Hex(digest, n), c.expected);
    }
}

TEST(CryptoLibrary, RefusesAFileThatIsMissingOrLacksTheFunctions) {
    struct Case {
        const char* file;
        const char* reason;  // a part of the error
    };
    const Case cases[] = {
        {"libquarr_no_such_crypto.so.3", "libquarr_no_such_crypto.so.3"},
        // zlib is loaded (the model links it) but has none of the functions: the first is named.
        {"libz.so.1", "libz.so.1 has no function EVP_CIPHER_CTX_new"},
    };
    for (const Case& c : cases) {
        CCryptoLibrary table;
        std::string error;
        ASSERT_TRUE(OpenCryptoLibrary(CryptoLibraryFile(), table, error)) << error;  // filled before
        EXPECT_FALSE(OpenCryptoLibrary(c.file, table, error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
        EXPECT_EQ(table.EVP_md5, nullptr) << c.file;
        EXPECT_EQ(EmptyEntries(table).size(), EmptyEntries(CCryptoLibrary()).size()) << c.file;
    }
}

TEST(CryptoLibrary, TheProgramsLibraryIsOpenedOnce) {
    const CCryptoLibrary* first = Crypto();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Crypto(), first);
    EXPECT_TRUE(EmptyEntries(*first).empty());
}

}  // namespace
