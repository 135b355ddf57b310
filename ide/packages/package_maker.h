// Making a signed package file from a folder, a certificate and the package parameters, and the
// parameter files (.qcipp) that let a build make it again. Parameter files never hold the password:
// they say whether one is needed, and a build takes it from QUARR_PACKAGE_PASSWORD.
#pragma once

#include <string>

#include "base/mem.h"
#include "base/wstring.h"

inline constexpr char kPackagePasswordVariable[] = "QUARR_PACKAGE_PASSWORD";
inline constexpr char kCertPassphraseVariable[] = "QUARR_CERT_PASSPHRASE";

// The inputs of one package.
struct PACKAGE_PARAMS {
    CWString project_identifier;
    CWString install_sub_dir;
    CWString cert_file;  // empty: the default certificate
    CWString data_path;
    CWString install_package_file;
    std::string password;  // UTF-8; empty: none
    bool password_required = false;
};

struct PACKAGE_MAKE_RESULT {
    bool plain_key = false;  // the certificate's private key was stored without encryption
};

// Packs, serialises and signs; out receives the package file's bytes. defaultCertificate is the path
// an empty certificate path stands for; keyPassphrase unlocks an encrypted private key.
bool MakeQComPackage(const PACKAGE_PARAMS& params, const WCHAR* defaultCertificate, const char* keyPassphrase,
                     CMMem& out, CWString* error, PACKAGE_MAKE_RESULT* result = nullptr);

// Whether the certificate file's private key is stored encrypted (a passphrase is needed).
bool CertificateKeyIsEncrypted(const WCHAR* path);

// The UTF-8 form of a text, as passwords and passphrases are used.
std::string Utf8Text(const WCHAR* text);

// Reads a parameter file; relative paths resolve against the file's folder. An old file's "password"
// is taken as the password.
// On failure *pWhy (when given) gets a line saying why, when more than "cannot be read" is known.
bool ReadPackageParamFile(const WCHAR* path, PACKAGE_PARAMS& out, CWString* pWhy = nullptr);
// Writes the parameters with password_required in place of the password (through the safe save).
bool WritePackageParamFile(const WCHAR* path, const PACKAGE_PARAMS& params);

// The build's path: reads the file, takes the password and passphrase from the environment, makes the
// package and writes it (through the safe save). Never opens a window.
bool MakeQComPackageFromParamFile(const WCHAR* path, const WCHAR* defaultCertificate, CWString* error);

// <user root>certs\default.qcert
CWString DefaultCertificatePath(const WCHAR* userRoot);
// Makes the default certificate: a fresh key encrypted under the passphrase and a certificate signed
// by that key itself, written with mode 0600; an existing file is never replaced.
bool CreateDefaultCertificate(const WCHAR* path, const char* passphrase, const WCHAR* publisher,
                              CWString* error);
