// Escape sequences: reading one C-style escaped character, and writing texts as C-like, JSON, HTML and
// the source-language literal bodies of the code generators.
#pragma once

#include "base/mem.h"

// Reads one character, escaped or not, from p ... end into out; returns the position after it.
// \x takes up to 2 hexadecimal digits, \u up to 4, other escapes up to 3 octal digits.
const WCHAR* ParseEscapedChar(const WCHAR* p, const WCHAR* end, WCHAR& out);

// Each escaper writes the escaped form of first ... last (last exclusive) with a terminator into buf,
// which only lends its storage (sized for the worst case), and returns it. An empty range returns the
// shared empty text and leaves buf alone.

// The form ParseEscapedChar reads back: named escapes, \xHH for other control units.
const WCHAR* EscapeCText(const WCHAR* first, const WCHAR* last, CMMem& buf);
const WCHAR* EscapeJsonText(const WCHAR* first, const WCHAR* last, CMMem& buf);
// Line feeds become "<br />", carriage returns are dropped.
const WCHAR* EscapeHtmlText(const WCHAR* first, const WCHAR* last, CMMem& buf);
// The body of a C or C++ string literal: control units as three-digit octal escapes, which end by
// themselves (a hexadecimal escape would swallow a following digit or letter A-F).
const WCHAR* EscapeCppLiteralText(const WCHAR* first, const WCHAR* last, CMMem& buf);
// The body of a Java or Go string literal: control units as \uXXXX; the single quote stays as it is
// (Go refuses \' in a string).
const WCHAR* EscapeJavaLiteralText(const WCHAR* first, const WCHAR* last, CMMem& buf);
