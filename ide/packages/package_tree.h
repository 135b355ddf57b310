// The rules every package tree obeys before anything is written, in making and in installing: names
// that are safe as file names everywhere, unique without case in their folder, kinds that agree with
// their contents, bounded depth, node count and size, and paths that stay below their target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"

class CQComPackedFileInfo;

// 1 to 255 UTF-8 bytes; no '\', '/', ':' or control character; not "." or ".."; no dot or blank at
// the end; no device name (CON, NUL, COM1 ...), with or without an extension.
bool IsValidPackedName(const WCHAR* name);

// The whole tree below root (root's own name is the caller's): on failure error (when given) names the
// offending entry by its path inside the package.
bool ValidatePackedTree(const CQComPackedFileInfo& root, CWString* error);

// Every path the children of root would be written to below target (a system path without a trailing
// '/'), folders before their contents. False when the tree is not valid or a path would leave target.
bool PlanPackagePaths(const CQComPackedFileInfo& root, const std::string& target,
                      std::vector<std::string>& paths);

// True when path lies strictly below folder (both system paths, folder without a trailing '/').
bool IsPathBelow(const std::string& path, const std::string& folder);
