// Writing C++ expression text: tokens joined with the blanks a reader expects, and the scanners that
// decide whether an operand's text must stand in parentheses.
#pragma once

#include <cstdint>

#include "base/wstring.h"

// Appends count units with one blank before them where C++ text would have one: none after "(", "."
// and "[" or before ".", ")", ",", "]", "->" and "::", none after a unary "&", "::" or "->"; always
// after "{" and ",".
void AppendCodeToken(CWString& out, const WCHAR* token, std::int64_t count);
void AppendCodeChar(CWString& out, WCHAR c);
void AppendCodeText(CWString& out, const WCHAR* text);

// After blanks and an optional leading "::": names joined by "::", an optional template argument list
// of such types and any "*" and "&". The position after it, or null when no name starts there.
const WCHAR* SkipCppTypeName(const WCHAR* p);
// Names joined by ".", "::" and "->", with an optional template argument list; null when no name
// starts there.
const WCHAR* SkipCppNamePath(const WCHAR* p);
// Whether text must be parenthesised when next (and after it following) come after it: anything but
// one bracketed group, a cast of such, a literal, a "new" expression or a path of names, calls and
// subscripts.
bool NeedsParentheses(const WCHAR* text, WCHAR next, WCHAR following);
// The text without a leading cast "(" type ")".
const WCHAR* StripStatementCast(const WCHAR* text);
