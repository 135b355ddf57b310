// A private format's bytes together with a text on the system clipboard: what the program editor
// copies, so that another editor takes the elements and any other program the text.
#pragma once

#include <cstdint>

#include "base/mem.h"
#include "base/wstring.h"

// Empties the clipboard and puts the bytes under the private format and, when non-empty, the text
// beside them. False when the clipboard cannot be opened.
bool SetClipboardDataAndText(const WCHAR* formatName, const void* bytes, std::int64_t length, const WCHAR* text);
// Whether the clipboard offers the private format (formatName) or text (null formatName).
bool IsClipboardFormatOffered(const WCHAR* formatName);

enum ClipboardContent : int { kClipboardNothing = 0, kClipboardData = 1, kClipboardText = 2 };
// The private format's bytes when offered and formatName is given, else the text up to its first zero.
ClipboardContent GetClipboardDataOrText(const WCHAR* formatName, CMMem& bytes, CWString& text);
