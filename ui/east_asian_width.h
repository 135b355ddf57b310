// Which characters a terminal-style fixed-width font draws two cells wide: the wide and full-width
// characters of East Asian scripts (Han ideographs, kana, hangul, full-width forms and the like).
#pragma once

#include <cstdint>

#include "port/win_types.h"

bool IsEastAsianWide(std::uint32_t codePoint);

// The code point of the character starting at text[0] (n >= 1); a lone surrogate stands for itself.
std::uint32_t CodePointAt(const WCHAR* text, std::int64_t n);
