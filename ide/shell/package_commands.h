// The shell's side of install packages: the project types the host offers a package, installing a
// package file, the makers' dialogs, the menu commands and opening .qcip and .qcipp files.
#pragma once

#include <string>
#include <vector>

#include "ide/packages/package_install.h"

class CQuarrDevHost;
class wxWindow;

// The host's project types in registration order, each with its plug-in's own folder.
std::vector<PACKAGE_PROJECT_TYPE> PackageProjectTypes(const CQuarrDevHost& host);
// The issuer key the option names (a PEM file), or the one the IDE carries when the option is empty.
// False, with the error, when the file cannot be read or holds no 2048-bit RSA public key.
bool ReadIssuerKeySetting(const WCHAR* keyFile, std::string& pem, CWString* error);
// InstallQComPackage with the toolkit's boxes over parent (null: the active window), checking
// publishers against the issuer key of the options.
int InstallPackageFile(const CQuarrDevHost& host, const WCHAR* path, wxWindow* parent);

inline constexpr int kCmdInstallModule = 32962;
inline constexpr int kCmdMakeInstallPackage = 32964;
inline constexpr int kCmdMakeModuleDefinition = 33042;
// Runs one of the three package commands over parent; false for another id.
bool RunPackageCommand(const CQuarrDevHost& host, int id, wxWindow* parent);
// Whether the path names an install package (.qcip) or a package parameter file (.qcipp).
bool IsPackageFile(const WCHAR* path);
// A .qcip file installs, a .qcipp file opens the package maker with its parameters; false for
// another file.
bool OpenPackageFile(const CQuarrDevHost& host, const WCHAR* path, wxWindow* parent);
