// The text of a program file in any of the encodings it may come in.
#pragma once

#include <cstdint>

#include "base/wstring.h"

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(const BYTE* bytes, std::int64_t n);
// out becomes the text of the bytes: by a byte-order mark (UTF-16 in either order, UTF-8), else as UTF-8
// when the bytes are valid UTF-8, else in the system's narrow character set. Returns out's text.
const WCHAR* DecodeProgramText(const BYTE* bytes, std::int64_t n, CWString& out);
