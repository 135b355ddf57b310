// Which file extensions a project type compiles.
#pragma once

#include "base/wstring.h"

struct CProjectTypeRecord;

// False for an empty extension or empty kinds; true for the kinds "*"; otherwise whether the extension
// is one of the "/"-separated kinds, without case.
bool IsDocumentKindOfType(const CProjectTypeRecord* type, const WCHAR* extension);
