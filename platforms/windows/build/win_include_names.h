// How generated C++ names the files of this machine: include targets of external headers and embedded
// includes, and library names of "#pragma comment (lib, ...)", all written with "/" separators, which
// the compilers of both systems read.
#pragma once

#include <string>
#include <string_view>

#include "base/wstring.h"

// Double backslashes made single and slashes made backslashes (the stored separator).
std::u16string NormalizePathSlashes(std::u16string_view path);
// Every backslash made a slash.
std::u16string ForwardSlashes(std::u16string text);
// "<name>" as it stands; a stored path relative to the sources' folder, in double quotes.
std::u16string IncludeTarget(const std::u16string& spec, const WCHAR* sourceFolder);
