// Typed operator symbols and full-width characters of a statement line rewritten in the language's
// ASCII forms, outside quoted runs and comments.
#pragma once

#include "base/wstring.h"

// Rewrites the text in place: × ÷ ≠ ≤ ≥ “ ” and full-width forms become their ASCII operators, " 且 " and
// " 或 " between blanks become && and ||, the ideographic space a blank and 。 a dot. A quoted run is
// kept; an unclosed one, or "//", ends the rewriting.
void NormalizeOperatorText(CWString& text);
