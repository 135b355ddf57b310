// Installing package files from the shell.
#include "ide/shell/package_commands.h"

#include "ide/packages/wx_package_prompter.h"
#include "ide/shell/quarr_dev_host.h"
#include "plugin_api/platform_interfaces.h"

std::vector<PACKAGE_PROJECT_TYPE> PackageProjectTypes(const CQuarrDevHost& host) {
    std::vector<PACKAGE_PROJECT_TYPE> types;
    for (const auto& entry : host.GetProjectTypes()) {
        CWString library;
        PACKAGE_PROJECT_TYPE type;
        if (!entry->typeRecord || !host.GetPluginPath(entry->component, library) ||
            !MakePluginFolder(library.GetText(), type.plugin_folder))
            continue;
        type.identifier.Assign(entry->typeRecord->projectTypeId);
        types.push_back(std::move(type));
    }
    return types;
}

int InstallPackageFile(const CQuarrDevHost& host, const WCHAR* path, wxWindow* parent) {
    CWxPackagePrompter prompter(parent);
    PACKAGE_INSTALL_CONTEXT context;
    context.project_types = PackageProjectTypes(host);
    context.prompter = &prompter;
    return InstallQComPackage(path, context);
}
