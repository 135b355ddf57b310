// Finding the operator written at a place of a statement line, as the tokeniser reads operators.
#pragma once

#include "base/lang_table.h"

// The keyword-table row of the operator written at p (a terminated text), or null: the first row in table
// order whose text p starts with, where a word operator does not run on into a name.
const KEYWORD_INFO* MatchOperatorAt(const WCHAR* p);
