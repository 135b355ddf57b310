// Text rules of generated Java expressions: the blank between appended tokens, and whether an
// expression text needs parentheses as an operand.
#pragma once

#include "base/wstring.h"

// Appends with the spacing rule: one blank before the text unless out is empty or ends with a blank,
// except that a blank always follows "," and "{"; none before ")", ",", "." or "]", none after "(", "."
// or "[", and none between "]" and "[".
void AppendSpaced(CWString& out, const WCHAR* text);
void AppendCharSpaced(CWString& out, WCHAR ch);
// False for a text that needs no parentheses as an operand before the following operator (0 for none):
// a literal, a name with an optional "new", one argument list and index groups, a whole group, or a cast
// of such a text.
bool NeedsOperandParens(const WCHAR* text, WCHAR followingOperator);
// After blanks, a dotted name with an optional "<...>" list of type names; the position after it, null
// when there is no name.
const WCHAR* SkipJavaTypeName(const WCHAR* text);
// A type name followed only by "[]" pairs and blanks.
bool IsJavaTypeText(const WCHAR* text);
