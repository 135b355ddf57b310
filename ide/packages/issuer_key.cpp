// The issuer public key the IDE checks publishers' certificates against. Its private key is kept by
// the issuer, outside this source tree.
#include "ide/packages/issuer_key.h"

namespace {

std::string& IssuerKeySetting() {
    static std::string pem;
    return pem;
}

}  // namespace

const char* DefaultIssuerPublicKey() {
    return "-----BEGIN RSA PUBLIC KEY-----\n"
           "MIIBCgKCAQEA08AqgRxrkj7K+KdhQzgoggf9CjllAlcDX18qqvQcnVz3pxSAxAeK\n"
           "H3VuHnmWyE37kjOpDOohd//uOztKjb75DLiaewpb1/Sejcf/axWt4eKZ1LpGW8f8\n"
           "v80djk2g0Ei+PgGPBbUUt5/it9Kx2lqt6wyeHrmz0Eqq226+IZyw9Q4UxMPgHESW\n"
           "tzgoskRDM3g/bzO5kh5indRKZ0U/y6d1dzQ6e/1ssMTaI5l7tnJK7cJ46PiU1jRR\n"
           "KgRFMR7FXUcf1/wtMnk7mj7CP3xiXpG8n4Qlu0V50ScT3sanPAy62IuToDm8HSQj\n"
           "j+GhTciib2lgeWbFkBCOW5R1OQJW+qFOeQIDAQAB\n"
           "-----END RSA PUBLIC KEY-----\n";
}

const char* GetIssuerPublicKey() {
    const std::string& pem = IssuerKeySetting();
    return pem.empty() ? DefaultIssuerPublicKey() : pem.c_str();
}

void SetIssuerPublicKey(const std::string& pem) { IssuerKeySetting() = pem; }
