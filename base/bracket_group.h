// Skipping a bracketed group of program text, as the code generators do when they take apart embedded
// target-language text.
#pragma once

#include "port/win_types.h"

// The position after the group that opens at p with "(", "[" or "{" (nested groups each closed by their
// own kind), quoted parts skipped: '"' and '\'' with backslash escapes, and rawQuote, when given, without
// escapes. Null when the group does not close or closes with the wrong kind.
const WCHAR* SkipBracketedGroup(const WCHAR* p, WCHAR rawQuote = 0);
