// Counting the items of a parenthesised argument text, as the platform compilers answer the compiler
// front end's question for the number of arguments of a call.
#pragma once

#include <cstdint>

#include "port/win_types.h"

// The number of top-level items of a text that starts with a parenthesised list ("(a, (b, c))" has
// two); 0 for an empty list; -1 when the text does not start with "(", a bracket does not match or is
// never closed, a quoted run is not closed on its line, or a ";" comes before the list closes. With
// backquoteRaw a backquote starts a raw text running to the next backquote (none: -1), as in Go.
std::int64_t CountParenthesizedItems(const WCHAR* text, bool backquoteRaw = false);
