// Tests of names written in program texts, the table of fixed output names, and basic type names by
// their position in the choice list of the constant-class attribute.
#pragma once

#include <cstdint>

#include "port/win_types.h"

// A non-empty text that is one dotted name over its whole length and contains a dot.
bool IsQualifiedNameText(const WCHAR* text);
// A non-empty text of ASCII identifiers joined by dots: without a dot when withoutDot is set, else with
// at least one.
bool IsValidDottedName(const WCHAR* text, bool withoutDot);
// One ASCII identifier of 1 to 64 units.
bool IsAsciiIdentifierText(const WCHAR* text);

struct NAME_TABLE_ENTRY {
    const WCHAR* text;
    std::uint32_t hash;
};
struct NAME_TABLE {
    std::int64_t count;
    const NAME_TABLE_ENTRY* entries;
};
// The built-in table's copy of a name (by hash, then text), else extraTable's (when given), else null.
const WCHAR* LookupNameInTables(const WCHAR* name, std::uint32_t hash, const NAME_TABLE* extraTable);

// 0 to 10: the position of a basic type name (字节 ... 文本到ID) in the constant-class attribute's
// choices, or an integer literal 0 to 10; else -1.
int GetBasicTypeIndexOfName(const WCHAR* text);
