// Reading attribute and initial-value texts: the index a text names in a list of choices, and whether a
// text is a plain (possibly dotted) identifier that can name a constant.
#pragma once

#include <cstdint>

#include "port/win_types.h"

struct CPrgAttrDef;

// The index of the value among the choices (one per line, trimmed, empty lines dropped), else the value
// read as a 32-bit integer literal when it lies within the list; -1 otherwise and for empty texts.
// The first well-formed definition of the table (ended by an empty name) that the attribute name names;
// outside the global table only names with a point qualify. Null when none.
const CPrgAttrDef* FindAttrDefByName(const CPrgAttrDef* table, const WCHAR* name, std::uint32_t hash,
                                     bool globalTable);
int IndexOfChoice(const WCHAR* choices, const WCHAR* value);
// One name, or names joined by points, over the whole text, that is no word of the language.
bool IsPlainIdentifierName(const WCHAR* text);
