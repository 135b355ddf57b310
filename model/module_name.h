// The name of a module, read from its module definition file.
#pragma once

#include "base/wstring.h"

// Reads the ".qgrp" file at path and puts its module name into outText; false (outText empty) when the
// file cannot be read or is refused.
bool LoadQGrpModuleName(const WCHAR* path, CWString& outText);
