// Typed operator symbols and full-width characters of a statement line rewritten in the language's
// ASCII forms, outside quoted runs and comments.
#pragma once

#include <cstdint>

#include "base/wstring.h"

// Rewrites the text in place: × ÷ ≠ ≤ ≥ “ ” and full-width forms become their ASCII operators, " 且 " and
// " 或 " between blanks become && and ||, the ideographic space a blank and 。 a dot. A quoted run is
// kept; an unclosed one, or "//", ends the rewriting.
void NormalizeOperatorText(CWString& text);
// The index of the first unit at or after from that the rewriting changes, or length when it changes none
// before the end, an unclosed quoted run or "//".
std::int64_t FindOperatorRewrite(const WCHAR* units, std::int64_t from, std::int64_t length);
