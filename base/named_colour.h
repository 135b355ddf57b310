// Colour names and "#RRGGBB" texts of the HTML view's mark-up turned into colours (0x00BBGGRR).
#pragma once

#include <cstdint>

#include "port/win_types.h"

// hash is HashWideTextNoCase of the whole text. A "#" text takes one to six hexadecimal digits; a
// name is looked up without case. Anything unknown gives 0 (black).
COLORREF LookupNamedColour(const WCHAR* text, std::uint32_t hash);
