// Conversions of UTF-16 texts to and from UTF-8 and the system's narrow character set, into caller
// buffers.
#pragma once

#include <cstdint>

#include "base/wstring.h"

// The UTF-8 form of the first n units of text (n < 0: up to its terminator), zero-terminated in out;
// *pByteLen (when given) gets the byte count without the terminator. Nothing to convert leaves out as
// one zero byte.
const char* ConvertWideToUtf8(const WCHAR* text, std::int64_t n, CMMem& out, std::int64_t* pByteLen);
// The UTF-16 form of a zero-terminated UTF-8 text in out; returns out's text.
const WCHAR* ConvertUtf8ToWide(const char* bytes, CWString& out);
// The system narrow form of text with its zero byte in out; for an empty text or a failed conversion a
// static empty text comes back and out is not touched.
const char* WideToAnsi(const WCHAR* text, CMMem& out);
// The UTF-8 form of text followed by one zero byte (counted in the size), in a new buffer with growth
// step 127; an empty buffer without storage when there is nothing to convert.
CMMem WideToUtf8(const WCHAR* text);
