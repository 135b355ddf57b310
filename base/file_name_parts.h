// The parts of a file name in a stored path: the name after the last backslash, its title and its
// extension (".9.png" counts as one extension).
#pragma once

#include "base/wstring.h"

// The part after the last backslash; the whole path when it has none. Never null.
const WCHAR* GetFileNamePart(const WCHAR* path);
// The file name without its folder and without everything from its first dot. A name without a dot
// is returned as a pointer into the path and out is left alone; otherwise out holds the title.
const WCHAR* GetFileTitle(const WCHAR* path, CWString& out);
// The last dot of the file name, or null; a name ending in ".9.png" (any case) gives the dot before 9.
const WCHAR* FindFileExt(const WCHAR* path);
// out becomes the path with text inserted before the file name's extension (FindFileExt), or appended
// when it has none. Returns out's text.
const WCHAR* InsertBeforeFileExt(CWString& out, const WCHAR* path, const WCHAR* text);
// out becomes the path up to and including its extension's dot (the whole path and a dot when it has
// no extension) followed by the new extension, given without a dot. Returns out's text.
const WCHAR* ReplaceFileExt(CWString& out, const WCHAR* path, const WCHAR* extension);
