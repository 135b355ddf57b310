// Finding the keyword-table rows a statement line's tokeniser reads: the operator written at a place, and
// the row a name is the text of.
#pragma once

#include <cstdint>

#include "base/lang_table.h"

// The keyword-table row of the operator written at p (a terminated text), or null: the first row in table
// order whose text p starts with, where a word operator does not run on into a name.
const KEYWORD_INFO* MatchOperatorAt(const WCHAR* p);
// The row among 0 to kLangIdLast whose text is [p, p + length), as LookupLangTableEntry finds it; a text
// whose first unit starts no row's text is answered without a look-up.
const KEYWORD_INFO* LookupKeywordText(const WCHAR* p, std::int64_t length);
