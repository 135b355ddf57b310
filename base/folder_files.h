// Files and folders by stored path: folder trees created, deleted, copied and listed, copies by
// mode, numbered free file names, sizes and times. Symbolic links are never followed: a link found in
// a folder is deleted, copied or listed as the link itself. A trailing backslash below is one that does
// not directly follow a drive colon.
#pragma once

#include <cstdint>

#include "base/text_array.h"
#include "base/wstring.h"
#include "port/library.h"

// Creates the folder and every missing parent; true when the folder exists afterwards. A root (a lone
// backslash, X: or X:\) gives true at once.
bool CreateFolderTree(const WCHAR* path);

enum FolderDeleteMode {
    kDeleteFolderAndContents = 0,  // files, sub-folders and the folder itself
    kDeleteFilesOnly = 1,          // the files of the whole tree; every folder stays
    kDeleteContentsOnly = 2,       // everything inside; the folder itself stays
};
// Deletes by mode; the first failure ends the walk with false. With ignoreFinalError the folder's own
// removal (mode 0) may fail without failing the call.
bool DeleteFolderContents(const WCHAR* folder, int mode, bool ignoreFinalError);
// False for a null or empty path and for a root (\, X: or X:\); true for a path that does not exist;
// otherwise DeleteFolderContents with the mode and ignoreFinalError set.
bool DeleteFolderTree(const WCHAR* path, int mode);
// True when the file, folder or link exists (a trailing backslash is ignored).
bool PathExists(const WCHAR* path);
// True when both exist with the same size and the same last-write time.
bool HasSameSizeAndWriteTime(const WCHAR* path1, const WCHAR* path2);

enum FileCopyMode {
    kCopyOverwrite = 0,     // (any mode not listed) the target is replaced
    kCopyKeepExisting = 1,  // an existing target stays; no copy, true
    kCopyWhenChanged = 2,   // no copy when size and write time agree, else replace
    kCopyFailIfExists = 3,  // an existing target fails the copy
};
// Copies a file (a link as a link) with its write time. Source and target that are the same file
// (by their resolved real paths) are not copied: true when the file exists, else false with ENOENT.
bool CopyFileByMode(const WCHAR* source, const WCHAR* target, int mode);
// Copies the entries of sourceFolder (ending with a backslash) whose names match the pattern ('*' and
// '?', case-insensitive; "*.*" matches every name) into targetFolder; with subFolders also the
// matching sub-folders, created in the target. A failed file copy appends source and target to the
// failure list (when given) and makes the result false; the walk goes on.
bool CopyFolderFiles(const WCHAR* sourceFolder, const WCHAR* targetFolder, const WCHAR* pattern, int mode,
                     bool subFolders, CMTextArray* failures);
// Both folders must exist; an empty pattern means "*.*"; sub-folders included, no failure list.
bool CopyFolder(const WCHAR* sourceFolder, const WCHAR* targetFolder, const WCHAR* pattern, int mode);

// A free file name: the path itself when it does not exist, else the folder, the name's stem (the
// part before its first dot without trailing digits), one more than the highest number that follows
// the stem in an existing file name with the same extension, and the extension. Empty for an empty
// path. x.txt with x.txt and x7.txt present gives x8.txt.
const WCHAR* MakeNumberedFileName(const WCHAR* path, CWString& out);

// A filter of file names: the folder (stored form, with its final backslash), the file name and the
// caller's filter data; true keeps the file.
using FileNameFilter = bool (*)(const WCHAR* folder, const WCHAR* name, const void* filterData);
// Appends the full paths of the folder's files that the filter accepts (every file without one), and
// with subFolders those of its sub-folders at every depth. The array is not emptied first. Returns its
// count.
std::int64_t ListFolderFiles(const WCHAR* folder, bool subFolders, CMTextArray& out, FileNameFilter filter,
                             const void* filterData);
// ListFolderFiles of the files whose names end with the extension (a dot is put in front when it has
// none), compared without case.
std::int64_t ListFolderFilesByExt(const WCHAR* folder, bool subFolders, const WCHAR* extension,
                                  CMTextArray& out);
// The filter form of an ends-with test: true when text ends with the suffix (a const WCHAR*) without
// case; an empty suffix always matches.
bool TextEndsWithNoCase(const WCHAR* ignored, const WCHAR* text, const void* suffix);

struct FILE_SIZE_AND_TIME {
    std::int64_t size;
    std::int64_t lastWriteTime;  // a file time: 100 ns since 1601-01-01 UTC
};
// The size and last-write time of the file (a link is followed); false when there is no such file.
bool GetFileSizeAndTime(const WCHAR* path, FILE_SIZE_AND_TIME& info);
// out becomes the folder of a loaded module's file (the running program for a null module), ending
// with a backslash; false when the file name cannot be read.
bool GetModuleFolder(HMODULE module, CWString& out);
