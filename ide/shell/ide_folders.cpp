// Working folders of the IDE and the base configuration that may move the per-user root.
#include "ide/shell/ide_folders.h"

#include "base/file_name_parts.h"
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

// The base configuration's path of the key made absolute against the installation root; empty when
// the key is absent or empty.
void AssignConfiguredPath(CWString& out, const CTextPropertyTable& config, const WCHAR* key,
                          const WCHAR* installRoot) {
    // Freed first, so that a missing or empty key leaves no earlier path behind.
    out.Free();
    const WCHAR* value = CTextPropertyTable::FindInParents(&config, key);
    if (IsEmptyText(value)) return;
    // The separators are changed in a copy; the table's own text stays as loaded.
    CWString stored(value);
    for (WCHAR* p = stored.GetBuffer(); *p; ++p)
        if (*p == u'/') *p = u'\\';  // a path written with the system's separator
    CWString absolute;
    out.Assign(MakeAbsolutePath(installRoot, stored.GetText(), absolute));
}

}  // namespace

void CIdeFolders::Init(const WCHAR* programFolderPath, const WCHAR* userDataFolder) {
    AssignFolder(programFolder, programFolderPath, u"");
    // Only the file name is taken from the running module; the folder is the caller's.
    const CWString self(FromOsPath(GetModuleFilePath(nullptr)).c_str());
    programFile.Assign(programFolder.GetText());
    programFile.Append(GetFileNamePart(self.GetText()));
    CWString::SetToParentFolder(programFolder.GetText(), installRoot);
    AssignFolder(dataFolder, installRoot.GetText(), u"data");
    AssignFolder(pluginsFolder, installRoot.GetText(), u"plugins");
    AssignFolder(docFolder, installRoot.GetText(), u"doc");

    CWString dataPath;
    CUniqueTextPropertyTable baseConfig;
    // The file name is appended directly, so this relies on installRoot ending with a backslash.
    CWString configPath(installRoot.GetText());
    configPath.Append(kBaseConfigFileName);
    slnIconsFile.Free();
    prgItemIconsFile.Free();
    if (baseConfig.LoadFile(configPath.GetText())) {
        AssignConfiguredPath(dataPath, baseConfig, u"dynamic_data_path", installRoot.GetText());
        AssignConfiguredPath(slnIconsFile, baseConfig, u"sln_icons_file", installRoot.GetText());
        AssignConfiguredPath(prgItemIconsFile, baseConfig, u"prg_item_icons_file", installRoot.GetText());
    }
    // dataPath is still empty when the file did not load or lacks the key, which selects the
    // user's data folder.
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
