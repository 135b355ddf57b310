// Go literals from the language's quoted literals: escapes re-written so that the Go text holds the
// same characters (never raw bytes that would break UTF-8).
#pragma once

#include "base/wstring.h"

// The Go form of a quoted literal (double quotes or apostrophes, the whole text one literal), written
// into out; null when the text is no single quoted literal.
const WCHAR* ToGoStringLiteral(const WCHAR* text, CWString& out);
