// Stored paths: '\'-separated texts made relative to a folder and back. A path is absolute when it
// starts with '\' or with a drive ("C:\"); folder paths produced here end with '\'.
#pragma once

#include "base/wstring.h"

// True for a path that starts with '\' or with a drive letter, ':' and '\'.
bool IsAbsolutePath(const WCHAR* path);
// path up to and including its last '\'; out is freed when there is none.
const WCHAR* ExtractFolderPath(const WCHAR* path, CWString& out);
// The folder target relative to the folder base, ending with '\' ("" when they are the same folder);
// a copy of target when either is not absolute or they lie on different drives.
const WCHAR* MakeRelativePath(const WCHAR* base, const WCHAR* target, CWString& out);
// The file path relative to the folder base: the bare name for a file in base itself.
const WCHAR* MakeRelativeFilePath(const WCHAR* base, const WCHAR* path, CWString& out);
// rel resolved against the folder base in out, with "." and ".." components removed. Returns base for
// an empty rel, and rel itself when rel is absolute or climbs above the top of the path.
const WCHAR* MakeAbsolutePath(const WCHAR* base, const WCHAR* rel, CWString& out);
