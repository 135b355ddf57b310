// Stored paths made absolute: a path that neither begins with "\" nor with a drive is resolved
// against the current folder.
#pragma once

#include "base/wstring.h"

// True when the path starts with "\" or with a drive letter, ":" and "\".
bool IsAbsoluteStoredPath(const WCHAR* path);
// Returns out's text; an absolute path is copied unchanged.
const WCHAR* MakeFullPath(const WCHAR* path, CWString& out);
