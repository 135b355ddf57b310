// The stored form of a text in the program model's binary records and the debug-information file: an
// int32 byte count, then the UTF-16LE units with their terminator; an empty text is the count 0 alone.
#pragma once

#include <cstdint>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "base/wstring.h"

// Writes length units of text (null or 0 units: the empty text). True when the stream has no error.
bool WriteStoredText(CBaseOutputStream& stream, const WCHAR* text, std::int64_t length);
inline bool WriteStoredText(CBaseOutputStream& stream, const CWString& text) {
    return WriteStoredText(stream, text.GetText(), text.GetLength());
}
// Reads a stored text into text. A count that is odd or whose last unit is not the terminator sets
// stream error -6; a negative count or one beyond the stream's remaining bytes sets -2. The text is
// empty after a failure.
bool ReadStoredText(CBaseInputStream& stream, CWString& text);
