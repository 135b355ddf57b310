// Go version numbers: reading version texts ("1.21.0", "1.21rc2", "none"), comparing and writing them.
#pragma once

#include "base/wstring.h"

struct GoVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};

// Reads up to three "."-separated numbers; everything from the first "-" on is dropped. An empty text
// or "none" (any case) gives 0.0.0 and returns allowSuffix. With allowSuffix the last part may carry
// other characters after its leading digits ("21rc2"). A failure leaves 0.0.0.
bool ParseGoVersion(const WCHAR* text, bool allowSuffix, GoVersion& version);
// 1 when a is greater, -1 when b is, 0 when equal (major, then minor, then patch).
int CompareGoVersion(const GoVersion& a, const GoVersion& b);
// out becomes "major.minor.patch"; returns out's text.
const WCHAR* FormatGoVersion(const GoVersion& version, CWString& out);
// The version of a text read from its first digit on, suffix allowed; false when there is no digit.
bool ParseGoVersionFromFirstDigit(const WCHAR* text, GoVersion& version);
