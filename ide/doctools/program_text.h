// The text of a program file in any of the encodings it may come in.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CMMem;

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsValidUtf8(const BYTE* bytes, std::int64_t n);
// out becomes the text of the bytes: by a byte-order mark (UTF-16 in either order, UTF-8), else as UTF-8
// when the bytes are valid UTF-8, else in the system's narrow character set. Returns out's text.
const WCHAR* DecodeProgramText(const BYTE* bytes, std::int64_t n, CWString& out);
// Appends the UTF-8 form of the text DecodeProgramText gives, up to its first zero character. Valid UTF-8
// (after a mark) is copied as it is, without decoding it and encoding it again.
void AppendProgramTextAsUtf8(const BYTE* bytes, std::int64_t n, CMMem& out);
// Appends the UTF-8 form of the first n units of the text.
void AppendWideAsUtf8(const WCHAR* text, std::int64_t n, CMMem& out);
