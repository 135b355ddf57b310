// The rules for what an "@服务器.导入" entry names: a Go import path and an optional package alias.
#pragma once

#include <string>
#include <vector>

#include "port/win_types.h"

class CUniqueStringArray;

// Not empty, no "/" at either end, no "//", and none of the characters Go refuses in an import path
// (punctuation such as quotes, brackets, "*", ":", "\" and U+FFFD).
bool IsValidGoImportPath(const WCHAR* path);
// 1 to 64 characters: a letter, "_" or any character outside ASCII except U+3000 first, then those or
// digits. Full-width forms of ASCII characters count as the ASCII characters.
bool IsValidGoPackageAlias(const WCHAR* alias);
// The standard packages every generated file may use without an "@服务器.导入": those of the default
// list that the SDK in use provides ("slices" only from the Go version that has it); the whole list
// while the SDK's package set is not known.
std::vector<std::u16string> DefaultGoImports(const CUniqueStringArray& standardPackages);
