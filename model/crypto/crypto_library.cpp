// OpenSSL's libcrypto, opened at the first call.
#include "model/crypto/crypto_library.h"

#include <openssl/opensslv.h>

#include <cstdio>

#include "port/library.h"

// Fills a table of libcrypto function pointers by symbol name, all or nothing, and shares one
// process-wide table through Crypto().
#define QUARR_TEXT_OF(x) #x
// The extra step expands x before # quotes it; QUARR_TEXT_OF alone would give the macro's name,
// not its value.
#define QUARR_TEXT(x) QUARR_TEXT_OF(x)

bool OpenCryptoLibrary(const std::string& file, CCryptoLibrary& table, std::string& error) {
    table = CCryptoLibrary();
    HMODULE library = LoadModule(file, &error);
    if (!library) return false;
    // Filled apart from table, so a symbol missing halfway leaves no pointers into the unloaded
    // library.
    CCryptoLibrary found;
    const char* missing = nullptr;
#define QUARR_CRYPTO_FUNCTION(name)                                                       \
    found.name = reinterpret_cast<decltype(found.name)>(GetModuleSymbol(library, #name)); \
    if (!found.name && !missing) missing = #name;
#include "model/crypto/crypto_functions.inc"
#undef QUARR_CRYPTO_FUNCTION
    if (missing) {
        error = file + " has no function " + missing;
        FreeModule(library);
        return false;
    }
    table = found;  // the library stays loaded to the end of the process
    return true;
}

const char* CryptoLibraryFile() { return "libcrypto.so." QUARR_TEXT(OPENSSL_SHLIB_VERSION); }

const CCryptoLibrary* Crypto() {
    // The static initialiser runs once even with concurrent first calls, and a null result is kept
    // too: no retry.
    static const CCryptoLibrary* const library = []() -> const CCryptoLibrary* {
        static CCryptoLibrary table;
        std::string error;
        if (OpenCryptoLibrary(CryptoLibraryFile(), table, error)) return &table;
        std::fprintf(stderr, "cryptography unavailable: %s\n", error.c_str());
        return nullptr;
    }();
    return library;
}
