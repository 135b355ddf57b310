// The logic of the package maker dialog without its window: the fields, the checks of Generate and of
// saving parameters, loading a parameter file into the fields, and the default installation sub-folder
// name. Boxes and questions go through an IPackagePrompter, so tests run it with a script.
#pragma once

#include <vector>

#include "ide/packages/package_install.h"
#include "ide/packages/package_maker.h"
#include "ide/packages/package_prompter.h"

// The field a refusal puts the focus on.
enum class PackageMakerField { None, ProjectType, SubDir, Certificate, Folder, Password, PackageFile };

struct PACKAGE_MAKER_FIELDS {
    int project_type = -1;  // index into the form's project types; -1: none selected
    CWString install_sub_dir;
    CWString cert_file;
    CWString data_path;
    CWString password;
    CWString password_again;
    CWString install_package_file;
};

// The last component of a folder path, a trailing '\' ignored.
CWString DefaultInstallSubDir(const WCHAR* folder);

class CPackageMakerForm {
public:
    // defaultCertificate: the per-user certificate an empty certificate field stands for.
    CPackageMakerForm(std::vector<PACKAGE_PROJECT_TYPE> types, IPackagePrompter& prompter,
                      const WCHAR* defaultCertificate);

    const std::vector<PACKAGE_PROJECT_TYPE>& ProjectTypes() const { return m_types; }

    // Checks the fields, shows the summary and, once confirmed, makes and writes the package. The
    // default certificate is made on first use (its passphrase asked twice); an encrypted key's
    // passphrase is asked. Returns the field at fault; None when made or stopped by the user.
    PackageMakerField Generate();
    // The checks before a parameter file is chosen; the field at fault, or None.
    PackageMakerField CheckSaveParams();
    // Writes the fields to path (never the password); an information or error box names the file.
    bool SaveParams(const WCHAR* path);
    // Reads a parameter file into the fields; the first project type at least as new as the file's is
    // selected, else none. False (an error box shown) when the file cannot be read.
    bool LoadParams(const WCHAR* path);

    PACKAGE_MAKER_FIELDS fields;

private:
    PackageMakerField Refuse(PackageMakerField field, const WCHAR* text);
    bool AskNewPassphrase(const WCHAR* certificate, std::string& passphrase);
    bool AskKeyPassphrase(const WCHAR* certificate, std::string& passphrase);
    bool WritePackage(const PACKAGE_PARAMS& params, const char* passphrase);

    std::vector<PACKAGE_PROJECT_TYPE> m_types;
    IPackagePrompter& m_prompter;
    CWString m_defaultCertificate;
};
