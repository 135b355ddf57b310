// The extension a document type is looked up by.
#pragma once

#include "base/wstring.h"

// The text after the last "." of the file name; "9.png" for a name ending in ".9.png"; empty without a
// dot.
const WCHAR* DocExtension(const WCHAR* path);
