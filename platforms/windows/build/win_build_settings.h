// CWinBuildSettings: the project options of one Windows build read into one record, with the rules
// that every later stage reads instead of the option table; and the two small scans the build
// configuration uses on its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/string_sort_array.h"
#include "base/wstring.h"

struct CWinBuildSettings {
    CWString appName;
    CWString appDesc;
    double versionNumber = 1.0;
    double minorVersionNumber = 0;
    CWString versionName;
    CWString authorName;
    CWString legalCopyright;
    CWString iconFile;  // empty for "@none"
    CWString outputFile;
    int resultType = 0;      // WinResultType
    int targetPlatform = 0;  // WinTargetPlatform
    bool comInterfaceProgram = true;
    bool autoMakeInstallPackage = false;
    CWString interfaceOutputFolder;
    CWString comDllRelativeFolder;
    CWString additionalModuleSources;
    CWString installCertificateFile;
    CWString installPassword;
    bool staticRuntime = true;
    bool autoHighDpi = false;
    int linkMode = 0;  // WinClassLibLinkMode
    bool requireAdministrator = false;
    bool multiProcessorCompile = false;
    CWString manifestFile;
    CWString cppCompileParams;
    CWString asmCompileParams;
    CWString linkParams;
    CWString debugCommandLine;
    CWString debugWorkingFolder;
    CWString comDllLoaderName;  // component DLLs only

    // Every text emptied, the numbers and flags to their values before the options are read.
    void Reset() { *this = CWinBuildSettings(); }
};

// Adds the folder (one trailing backslash dropped, not the one after a drive colon) when it exists and
// the list does not hold it yet; an empty text is ignored.
void AddExistingFolder(const WCHAR* folder, CIUniqueStringArray& list);
// Whether the parameters hold a runtime switch outside quoted text ("/MT", "/MTd", "/MD", "/MDd" ending
// at a blank or the end); isStatic receives 1 for /MT forms, 0 for /MD forms. The first one decides.
bool FindRuntimeLibrarySwitch(const WCHAR* params, int& isStatic);
// The folder and the relative text joined, "." steps dropped and ".." steps folded into the folder
// before them; a ".." at the root stays at the root, as the system resolves it.
std::u16string JoinFolded(const std::u16string& folder, const WCHAR* rel);
// The items of a list split at any of the separators, trimmed, empty items dropped.
std::vector<std::u16string> SplitListItems(std::u16string_view text, std::u16string_view separators);
