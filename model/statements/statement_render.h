// Statement text: the spacing rules shared by the statement renderer and the writers that append to a
// statement line. Texts are built as UTF-16 units in a byte buffer without a terminator.
#pragma once

#include <cstdint>

#include "base/mem.h"

// Appends the text (length units) after one blank when the spacing rules ask for it. No blank goes at
// the start of the buffer or at the byte size startMark.
void AppendTokenWithSpacing(std::int64_t startMark, CMMem& buffer, const WCHAR* text, std::int64_t length);
// The same for one character.
void AppendCharSpaced(std::int64_t startMark, CMMem& buffer, WCHAR c);
