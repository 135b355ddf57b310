// Golden files: expected outputs kept in the source tree (a folder's tests/golden) and compared byte for
// byte. Running the tests with the environment variable QUARR_REWRITE_GOLDEN=1 writes the fresh output
// into the files first; do that only after a deliberate change, and review the difference.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline bool RewriteGolden() {
    const char* value = std::getenv("QUARR_REWRITE_GOLDEN");
    return value && std::strcmp(value, "1") == 0;
}

// The golden file's bytes, written first from fresh when rewriting.
inline std::string ReadGolden(const std::filesystem::path& path, const std::string& fresh) {
    if (RewriteGolden()) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(fresh.data(), static_cast<std::streamsize>(fresh.size()));
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
