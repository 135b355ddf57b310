// The public key of the certificate issuer that vouches for publishers. The IDE carries one as text;
// the setting may name another (an issuer of one's own, or the tests').
#pragma once

#include <string>

// PEM text of a PKCS #1 RSAPublicKey, 2048 bits: the one the IDE carries.
const char* DefaultIssuerPublicKey();
// The key in force: the one set, else the default.
const char* GetIssuerPublicKey();
// Empty text puts the default back.
void SetIssuerPublicKey(const std::string& pem);
