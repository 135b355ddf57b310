// The folders the IDE works in: where the program is installed (the root that holds bin\, data\,
// plugins\, doc\ and samples\) and the per-user data root, which the base configuration
// "quarrdev_base.cfg_w" in the installation root may move. All are stored paths ending with '\'.
#pragma once

#include "base/wstring.h"

inline constexpr WCHAR kBaseConfigFileName[] = u"quarrdev_base.cfg_w";
// Below the user's data folder (or the configured one).
inline constexpr WCHAR kUserRootSubfolder[] = u"QuarrDev\\视窗+安卓+服务器\\简体中文\\测试版\\";

struct CIdeFolders {
    CWString programFolder;
    CWString programFile;  // the running program's file name in the program folder
    CWString installRoot;  // the parent of the program folder
    CWString dataFolder;
    CWString pluginsFolder;
    CWString docFolder;
    CWString userRoot;
    CWString userPluginsFolder;
    // The bitmap files of the shared icon strips that the base configuration names ("sln_icons_file"
    // and "prg_item_icons_file", relative to the installation root); empty when not named.
    CWString slnIconsFile;
    CWString prgItemIconsFile;

    // Sets every folder from the program's folder and the user's data folder: the per-user root is the
    // base configuration's "dynamic_data_path" (relative to the installation root) when it is set, else
    // the data folder, followed by the fixed subfolder. Nothing is created here.
    void Init(const WCHAR* programFolderPath, const WCHAR* userDataFolder);
};

// The stored form of the running program's folder, and of the user's data folder (XDG data home).
CWString GetProgramFolder();
CWString GetUserDataFolder();
