// Installing package files from the shell.
#include "ide/shell/package_commands.h"

#include "base/folder_files.h"
#include "base/text_search.h"
#include "ide/modules/module_definition_dialog.h"
#include "ide/packages/issuer_key.h"
#include "ide/packages/package_limits.h"
#include "ide/packages/package_maker.h"
#include "ide/packages/package_maker_dialog.h"
#include "ide/packages/rsa_keys.h"
#include "ide/packages/wx_package_prompter.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/library_manual_service.h"
#include "ide/shell/quarr_dev_host.h"
#include "ide/solution/global_setting.h"
#include "plugin_api/platform_interfaces.h"
#include "port/os_path.h"
#include "ui/file_dialogs.h"
#include "ui/resource_images.h"

// Turns the shell's package commands and package file paths into runs of the installer and of the
// two maker dialogs. RunPackageCommand chooses by menu id and OpenPackageFile by file ending; both
// lead to InstallPackageFile or RunPackageMaker. An install resolves the issuer key first and ends
// there if that fails, so the package itself is not opened without a usable key. The project types
// are read from the host afresh for each run.
std::vector<PACKAGE_PROJECT_TYPE> PackageProjectTypes(const CQuarrDevHost& host) {
    std::vector<PACKAGE_PROJECT_TYPE> types;
    for (const auto& entry : host.GetProjectTypes()) {
        CWString library;
        PACKAGE_PROJECT_TYPE type;
        // The order matters: the folder is made from the path GetPluginPath has just filled in,
        // and typeRecord is dereferenced below. A type that fails a test is left out, so an index
        // in the result need not match the host's.
        if (!entry->typeRecord || !host.GetPluginPath(entry->component, library) ||
            !MakePluginFolder(library.GetText(), type.plugin_folder))
            continue;
        type.identifier.Assign(entry->typeRecord->projectTypeId);
        type.caption.Assign(entry->typeRecord->caption);
        types.push_back(std::move(type));
    }
    return types;
}

// On failure pem may already hold the text of the rejected file, so callers must go by the return
// value.
bool ReadIssuerKeySetting(const WCHAR* keyFile, std::string& pem, CWString* error) {
    if (IsEmptyText(keyFile)) {
        pem = DefaultIssuerPublicKey();
        return true;
    }
    FILE_SIZE_AND_TIME info{};
    CMMem bytes;
    CRsaKeyPair key;
    // The size is tested before loading, so a file above the limit is never read into memory.
    if (GetFileSizeAndTime(keyFile, info) && info.size <= kMaxCertificateDataBytes &&
        bytes.LoadFile(keyFile) > 0) {
        pem.assign(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
        // The key object only tests the text and is then dropped; callers get the PEM text, not
        // the parsed key.
        if (key.Load(pem.c_str(), false)) return true;
    }
    if (error) FormatIdeMessage(*error, kMsgPkgBadIssuerKey, keyFile);
    return false;
}

// Returns -1 for a bad issuer key, otherwise the installer's own result. The context borrows
// prompter by address, and the text behind c_str() belongs to issuerKey, so both locals must last
// until the install returns.
int InstallPackageFile(const CQuarrDevHost& host, const WCHAR* path, wxWindow* parent) {
    CWxPackagePrompter prompter(parent);
    std::string issuerKey;
    CWString error;
    if (!ReadIssuerKeySetting(GetGlobalSetting().issuerKeyFile.GetText(), issuerKey, &error)) {
        prompter.ShowError(error.GetText());
        return -1;
    }
    PACKAGE_INSTALL_CONTEXT context;
    context.issuer_key = issuerKey.c_str();
    context.project_types = PackageProjectTypes(host);
    context.prompter = &prompter;
    context.manual = GetLibraryManualHook();
    return InstallQComPackage(path, context);
}

namespace {

// The makers' small icon from the IDE's pictures; not valid when the picture is missing.
wxIcon ModuleMakerIcon(const CQuarrDevHost& host) {
    wxIcon icon;
    const wxBitmap picture =
        LoadResourceImage(ToOsPath(host.Folders().dataFolder.GetText()), kModuleMakerIcon);
    if (picture.IsOk()) icon.CopyFromBitmap(picture);
    return icon;
}

void RunPackageMaker(const CQuarrDevHost& host, const WCHAR* paramFile, wxWindow* parent) {
    const CWString certificate = DefaultCertificatePath(host.Folders().userRoot.GetText());
    RunPackageMakerDialog(parent, PackageProjectTypes(host), ModuleMakerIcon(host), certificate.GetText(),
                          paramFile);
}

}  // namespace

// True means that the id belongs here, not that the command succeeded: a cancelled file choice or
// a failed install also gives true.
bool RunPackageCommand(const CQuarrDevHost& host, int id, wxWindow* parent) {
    switch (id) {
        case kCmdInstallModule: {
            CWString path;
            if (ChooseFileToOpen(parent, GetIdeMessageText(kMsgPkgPackageFilter), u"", path))
                InstallPackageFile(host, path.GetText(), parent);
            return true;
        }
        case kCmdMakeInstallPackage:
            RunPackageMaker(host, u"", parent);
            return true;
        case kCmdMakeModuleDefinition:
            RunModuleDefinitionMaker(parent, PackageProjectTypes(host), ModuleMakerIcon(host));
            return true;
        default:
            return false;
    }
}

bool IsPackageFile(const WCHAR* path) {
    return EndsWithNoCase(path, u".qcip") || EndsWithNoCase(path, u".qcipp");
}

// The order of the two tests is free, because "a.qcipp" ends in "qcipp" and so does not match
// ".qcip".
bool OpenPackageFile(const CQuarrDevHost& host, const WCHAR* path, wxWindow* parent) {
    if (EndsWithNoCase(path, u".qcip")) {
        InstallPackageFile(host, path, parent);
        return true;
    }
    if (EndsWithNoCase(path, u".qcipp")) {
        RunPackageMaker(host, path, parent);
        return true;
    }
    return false;
}
