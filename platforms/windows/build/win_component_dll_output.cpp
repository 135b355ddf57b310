// A built component DLL finished for the projects that use it: the DLL and its attached files copied
// into the interface program's folder, and the install package made from its parameter file when the
// project asks for it.
#include <string>

#include "base/file_name_parts.h"
#include "base/file_path.h"
#include "base/folder_files.h"
#include "platforms/windows/build/pw_compiler.h"
#include "platforms/windows/build/win_message_table.h"
#include "port/file_system.h"
#include "port/os_path.h"

void CPWCompiler::GetInstallPackagePaths(CWString& paramFile, CWString& package) const {
    ExtractFolderPath(m_settings.outputFile.GetText(), paramFile);
    paramFile.Append(GetProjectName());
    package.Assign(paramFile.GetText());
    paramFile.Append(u".qcipp");
    package.Append(u".qcip");
}

bool CPWCompiler::FinishComponentDll(const std::u16string& target) {
    // The interface program's "src" folder, or the relative DLL folder below it.
    std::u16string destination =
        JoinFolded(std::u16string(m_settings.interfaceOutputFolder.GetText()), u"src");
    if (!m_settings.comDllRelativeFolder.IsEmpty())
        destination = JoinFolded(destination, m_settings.comDllRelativeFolder.GetText());
    if (!destination.empty() && destination.back() != u'\\') destination += u'\\';
    if (!CreateFolderTree(destination.c_str())) {
        OutputCatalogueMessage(this, nullptr, kPwMsgFolderNotCreated,
                               ToOsFolderText(destination.c_str()).c_str());
        return false;
    }
    const WCHAR* fileName = GetFileNamePart(target.c_str());
    if (!CopyOneFile(nullptr, target, destination + fileName)) return false;
    OutputCatalogueMessage(this, nullptr, kPwMsgComDllCopied, fileName,
                           ToOsFolderText(destination.c_str()).c_str());
    if (!CopyExtraFiles(destination)) return false;

    CWString paramFile, package;
    GetInstallPackagePaths(paramFile, package);
    if (!m_settings.autoMakeInstallPackage || !PathExists(paramFile.GetText()) || !m_caller) return true;
    CWString error;
    if (m_caller->MakePackageFromParamFile(paramFile.GetText(), &error))
        OutputCatalogueMessage(this, nullptr, kPwMsgInstallPackageMade,
                               ToOsPathText(package.GetText()).c_str());
    else
        OutputCatalogueMessage(this, nullptr, kPwMsgInstallPackageFailed,
                               ToOsPathText(package.GetText()).c_str(), error.GetText());
    return true;
}
