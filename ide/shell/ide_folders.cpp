// Working folders of the IDE and the base configuration that may move the per-user root.
#include "ide/shell/ide_folders.h"

#include "base/file_path.h"
#include "base/text_property_table.h"
#include "port/library.h"
#include "port/os_path.h"
#include "port/special_folders.h"

namespace {

void AssignFolder(CWString& out, const WCHAR* base, const WCHAR* name) {
    out.Assign(base);
    if (!out.IsEmpty() && !out.EndsWithChar(u'\\')) out.AppendBackslash();
    out.Append(name);
    if (!out.IsEmpty() && !out.EndsWithChar(u'\\')) out.AppendBackslash();
}

}  // namespace

void CIdeFolders::Init(const WCHAR* programFolderPath, const WCHAR* userDataFolder) {
    AssignFolder(programFolder, programFolderPath, u"");
    CWString::SetToParentFolder(programFolder.GetText(), installRoot);
    AssignFolder(dataFolder, installRoot.GetText(), u"data");
    AssignFolder(pluginsFolder, installRoot.GetText(), u"plugins");
    AssignFolder(docFolder, installRoot.GetText(), u"doc");

    CWString dataPath;
    CUniqueTextPropertyTable baseConfig;
    CWString configPath(installRoot.GetText());
    configPath.Append(kBaseConfigFileName);
    if (baseConfig.LoadFile(configPath.GetText())) {
        const WCHAR* dynamic = CTextPropertyTable::FindInParents(&baseConfig, u"dynamic_data_path");
        if (!IsEmptyText(dynamic)) {
            CWString stored(dynamic);
            for (WCHAR* p = stored.GetBuffer(); *p; ++p)
                if (*p == u'/') *p = u'\\';  // a path written with the system's separator
            CWString absolute;
            dataPath.Assign(MakeAbsolutePath(installRoot.GetText(), stored.GetText(), absolute));
        }
    }
    AssignFolder(userRoot, dataPath.IsEmpty() ? userDataFolder : dataPath.GetText(), kUserRootSubfolder);
    AssignFolder(userPluginsFolder, userRoot.GetText(), u"plugins");
}

CWString GetProgramFolder() {
    CWString path(FromOsPath(GetModuleFilePath(nullptr)).c_str());
    CWString folder;
    ExtractFolderPath(path.GetText(), folder);
    return folder;
}

CWString GetUserDataFolder() { return CWString(FromOsPath(GetDataHomeFolder()).c_str()); }
