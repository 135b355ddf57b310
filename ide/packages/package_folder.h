// Packing a folder tree into package content and unpacking content into the class library. Packing
// follows no link; unpacking writes a fresh hidden sibling folder and swaps it in, so a failure leaves
// the earlier installation as it was.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CQComInstallPackage;
class CQComPackedFileInfo;

// A versioned dotted identifier, a folder and a valid installation sub-folder name (one name of 1 to
// 64 units).
bool AreValidPackageParams(const WCHAR* identifier, const WCHAR* folder, const WCHAR* subFolder);

bool PackFolderIntoPackage(CQComInstallPackage& package, const WCHAR* identifier, const WCHAR* folder,
                           const WCHAR* subFolder, CWString* error);
// Reads the tree below folder (a stored path ending in '\') into node's children. A link or special
// file, an unreadable file or a tree past the package limits fails, named in error.
bool PackFolderTree(const WCHAR* folder, CQComPackedFileInfo& node, CWString* error);

struct PACK_FOLDER_COUNTS {
    std::int64_t folders = 0;
    std::int64_t files = 0;
    std::int64_t module_files = 0;  // names longer than 4 units ending exactly in ".qgrp"
    std::int64_t total_bytes = 0;
};
// Adds the counts of the tree below folder (a stored path ending in '\'), refusing at once what a
// package could not hold (a link, a name, depth, count or size past the limits), named in error.
bool CountPackFolder(const WCHAR* folder, PACK_FOLDER_COUNTS& counts, CWString* error);

// Installs the content below userFolder as userFolder\<root name>, replacing an earlier installation
// only once every file is written. The tree is validated first.
bool ExtractPackageTo(const CQComInstallPackage& package, const WCHAR* userFolder, CWString* error);
// Writes node as a folder below parent (a system path) with every file and sub-folder.
bool ExtractPackedNode(const char* parent, const CQComPackedFileInfo& node, CWString* error);
