// The intermediate folders of builds: the IDE marks every such folder it creates with a marker file,
// and empties or deletes only marked folders, never a folder that is or holds the file-system root, the
// home folder, the per-user root or the installation.
#pragma once

#include "base/wstring.h"

// Written into every intermediate folder the IDE creates: only folders that carry it are emptied.
inline constexpr WCHAR kIntermediateMarkerName[] = u".quarrdev_build";

// The folders no build or clean may delete, each ending with a backslash.
struct CProtectedFolders {
    CWString userRoot;
    CWString installRoot;
    CWString home;
};

// The protected folders of this user and installation (the home folder from the system).
CProtectedFolders MakeProtectedFolders(const WCHAR* userRoot, const WCHAR* installRoot);
// True when folder is the root, one of the protected folders or a folder that holds one of them
// (letter case aside).
bool IsProtectedFolder(const WCHAR* folder, const CProtectedFolders& protectedFolders);
// Creates the folder (and its parents); when it did not exist, writes the marker into it. False when
// it cannot be created.
bool CreateMarkedFolder(const WCHAR* folder);
// True when the folder carries the marker.
bool IsMarkedFolder(const WCHAR* folder);
// Empties (keepFolder) or deletes a marked folder; a folder that does not exist counts as done. False,
// without deleting anything, for an unmarked or protected folder, and when a deletion fails. Emptying
// keeps the marker.
bool DeleteMarkedFolder(const WCHAR* folder, bool keepFolder, const CProtectedFolders& protectedFolders);
// True when path lies inside folder (letter case aside).
bool IsInsideFolder(const WCHAR* path, const WCHAR* folder);
