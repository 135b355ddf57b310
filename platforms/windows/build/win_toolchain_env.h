// The native compiler of Windows builds: where its environment script is, and the Windows SDK folders
// added to an environment captured from it.
#pragma once

#include <string>

#include "base/wstring.h"
#include "system/env_table.h"

// The fifteen named installations the option "native_compiler" may name, in their order.
struct NativeCompilerInstallation {
    const WCHAR* name;
    const WCHAR* folder;
};
inline constexpr int kNamedInstallationCount = 15;
extern const NativeCompilerInstallation NamedInstallations[kNamedInstallationCount];

// The folder the option names, with one trailing backslash: a named installation's folder (its name in
// any letter case), the option's own text, or for an empty option the plug-in's own compiler below the
// data folder (its "winxp" folder for XP builds when that holds the script).
std::u16string NativeCompilerFolder(const WCHAR* option, const WCHAR* dataFolder, bool xpSupported);
// The full path of vcvarsall.bat for the option text (a folder, a named installation in any letter
// case, or empty for the plug-in's own compiler below the data folder, whose "winxp" folder is used
// for XP builds when it holds the script). False with an empty out when there is none.
bool FindNativeCompiler(const WCHAR* option, const WCHAR* dataFolder, bool xpSupported, CWString& out);

// INCLUDE gets the include folder and its "gl" folder, PATH the bin folders, LIB the lib folders, each
// in front of what is there; LIBPATH stays.
void AddSdkPaths(EnvTable& environment, const WCHAR* include, const WCHAR* bin, const WCHAR* lib);
