// The "@服务器.附属文件" entries of a build copied next to the built program: files and whole folders,
// optionally into a subfolder of the output folder, unchanged targets left alone.
#pragma once

#include <vector>

#include "base/wstring.h"
#include "platforms/server/ps_compiler.h"

class IMessageOuter;

// Copies every entry ("source" or "source>subfolder", stored full paths) into the output folder
// (ending with a backslash), going on after a failure; each failure is reported at the entry's element
// (74, 97, 98, 99 with 100 per file, 101, 102). True only when every entry was copied.
bool CopyAttachedFileEntries(const std::vector<AttachedFileEntry>& entries, const WCHAR* outputFolder,
                             IMessageOuter* sink);
