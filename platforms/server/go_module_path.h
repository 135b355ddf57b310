// The rule of Go module paths ("example.com/user/prj"): "/"-separated elements of letters, digits and
// "-", ".", "_", "~", none starting or ending with ".", no reserved device names, no "~" plus digits.
#pragma once

#include "port/win_types.h"

bool IsValidModulePath(const WCHAR* text);
