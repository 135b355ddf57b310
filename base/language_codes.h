// The ISO 639-1 languages: two-letter codes with their English names (the row "zh" with the language's
// own name), for the language part of resource qualifiers.
#pragma once

#include "port/win_types.h"

struct LanguageCodeRow {
    const WCHAR* code;
    const WCHAR* name;
};

// The row of a text of exactly two ASCII letters, compared without case; null otherwise.
const LanguageCodeRow* FindLanguageCode(const WCHAR* text);
