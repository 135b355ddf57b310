// Installing a module install package: read, ask for the password, check the certificate chain and
// the content, present the publisher, confirm a replacement, unpack into the project type's user
// class-library folder and refresh the library manual.
#pragma once

#include <vector>

#include "base/wstring.h"

class IPackagePrompter;

// A project type the IDE offers, in registration order.
struct PACKAGE_PROJECT_TYPE {
    CWString identifier;     // "tovik.qproject.pc.win.1"
    CWString plugin_folder;  // the plug-in's folder, ending in '\'
    CWString caption;        // what lists show
};

// What the library manual does after an installation.
class ILibraryManualHook {
public:
    virtual void ReloadLibraries() = 0;
    virtual void ShowModuleFile(const WCHAR* path, const WCHAR* projectIdentifier) = 0;

protected:
    ~ILibraryManualHook() = default;
};

struct PACKAGE_INSTALL_CONTEXT {
    std::vector<PACKAGE_PROJECT_TYPE> project_types;
    IPackagePrompter* prompter = nullptr;
    ILibraryManualHook* manual = nullptr;  // may be null
    const char* issuer_key = nullptr;      // null: GetIssuerPublicKey()
};

// 1 installed, 0 cancelled by the user (no message), -1 failed (an error box was shown).
int InstallQComPackage(const WCHAR* path, const PACKAGE_INSTALL_CONTEXT& context);
