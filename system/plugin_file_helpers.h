// File helpers of the platform plug-ins' builds: deleting single files and the files of one folder,
// whether a folder is empty, finding a file in a tree, and writing generated files only when their
// bytes change, through the safe save, so that unchanged files keep their write time.
#pragma once

#include <cstdint>

#include "base/wstring.h"

// Deletes the file (a link as the link) when the path is not empty; false otherwise or on failure.
bool DeleteFileIfNamed(const WCHAR* path);
// Deletes every file and link directly inside the folder (a final backslash is added when missing);
// sub-folders and their contents stay. False when the folder cannot be listed or a file stays.
bool DeleteFolderFiles(const WCHAR* folder);
// True when the folder holds no entry (sub-folders count only with countFolders); also true for an
// empty path or a folder that cannot be listed.
bool IsFolderEmpty(const WCHAR* folder, bool countFolders);
// The first file of that name below the folder, at any depth (names in ascending order, links never
// followed), in out; false when there is none.
bool FindFileInFolderTree(const WCHAR* folder, const WCHAR* name, CWString& out);

// With compare set, a file that already holds exactly these bytes is left alone (true); otherwise the
// bytes replace the file through the safe save. False for an empty path, a negative size or a failed
// write (the old file then stays).
bool WriteFileIfChanged(const WCHAR* path, const void* data, std::int64_t size, bool compare);
// The text as UTF-8 without a byte-order mark, through WriteFileIfChanged with compare set. An empty
// text writes nothing and gives true.
bool WriteTextFileUtf8(const WCHAR* text, const WCHAR* path);
