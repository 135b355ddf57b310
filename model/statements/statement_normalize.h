// Rewriting statement lines typed in other languages' habits into the language's own forms: a trailing
// ";" dropped, increments and compound assignments as plain assignments, counting loops as 循环.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CPrgElement;

// The rewritten text of length units (held in out), or null when the text needs no change. A counting
// loop that declares its variable inserts that variable into the statement's group right before the
// statement.
const WCHAR* NormalizeStatementText(CPrgElement* statement, const WCHAR* text, std::int64_t length,
                                   CWString& out);
// The signed step of an increment ("i++", "--i") or a compound assignment by a non-zero integer
// ("i += 2") over [begin, end), its target trimmed into outName; 0 when the range is neither.
std::int64_t ParseIncrementForm(const WCHAR* begin, const WCHAR* end, CWString& outName);
// The keyword-table row whose word is the whole text, or -1.
int LookupLanguageWordId(const WCHAR* text);
