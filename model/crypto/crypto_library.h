// OpenSSL's libcrypto, opened at the first call of one of its functions rather than when the program
// starts: no deliverable links it, so a start that needs no cryptography neither maps nor relocates it.
#pragma once

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <string>

// The functions of crypto_functions.inc, each with libcrypto's own type and name.
struct CCryptoLibrary {
#define QUARR_CRYPTO_FUNCTION(name) decltype(&::name) name = nullptr;
#include "model/crypto/crypto_functions.inc"
#undef QUARR_CRYPTO_FUNCTION
};

// Opens the library file (a name without '/' is looked up as the dynamic loader does) and finds every
// function of the table. False, with the reason in error, when the file or any one function is missing;
// the table is then left empty.
bool OpenCryptoLibrary(const std::string& file, CCryptoLibrary& table, std::string& error);

// The file name of the libcrypto the program was built against.
const char* CryptoLibraryFile();

// The program's libcrypto, opened once at the first call (safe from any thread). Null when it cannot
// be opened: every caller then fails as it does when a libcrypto call fails, and the reason is on
// standard error once.
const CCryptoLibrary* Crypto();
