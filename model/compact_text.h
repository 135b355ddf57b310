// Texts a document keeps for as long as it lives (names, values, comments): held in a block of exactly
// their size instead of one rounded up to a text buffer's growth step, which is most of a short text.
#pragma once

#include "base/wstring.h"

// Sets the target to a copy of the text; a null or empty text frees it. Later appends grow the block by
// the target's step as usual.
void AssignCompactText(CWString& target, const WCHAR* text);
