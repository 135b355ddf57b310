// The description texts of modules that the module dialogs show.
#pragma once

#include <string>

#include "base/wstring.h"

class CQComInfo;

// A module without a library manual page: its file path and its description lines.
std::u16string DescribeModuleRecord(const CQComInfo& record);
// The description of the file at path: empty for anything but an existing regular file whose name
// does not begin with "."; a ".qgrp" file's description or its reader's error lines; else the text
// that it is no module definition file.
std::u16string DescribeModuleFile(const WCHAR* path);
