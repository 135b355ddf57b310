// Reading attribute and initial-value texts: the index a text names in a list of choices, and whether a
// text is a plain (possibly dotted) identifier that can name a constant.
#pragma once

#include "port/win_types.h"

// The index of the value among the choices (one per line, trimmed, empty lines dropped), else the value
// read as a 32-bit integer literal when it lies within the list; -1 otherwise and for empty texts.
int IndexOfChoice(const WCHAR* choices, const WCHAR* value);
// One name, or names joined by points, over the whole text, that is no word of the language.
bool IsPlainIdentifierName(const WCHAR* text);
