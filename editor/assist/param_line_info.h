// What a parameter line supplies: the call it stands in, resolved exactly, and the parameter of the
// called method or command that the line's argument meets; and the plain caret information about it.
#pragma once

#include <cstdint>
#include <string>

#include "base/wstring.h"
#include "editor/assist/element_tip_text.h"

class CPrgDocDataGroup;
class CPrgElement;

// The whole statement a parameter line belongs to, as one text with the parameter lines joined in as
// arguments; position gets where the line's own text begins (-1 when it is not in the text).
std::u16string StatementTextWithParamLines(const CPrgElement& line, std::int64_t& position);

// False unless the element is a parameter line whose parameter could be determined; index counts the
// command's operands or the method's counted parameters.
bool FindParamIndexOfLine(CPrgElement& line, const CPrgDocDataGroup* group, ElementDescription& callee,
                          std::int64_t& index);

// The command or the method (inside a named class) and the parameter's description; empty otherwise.
void BuildParamLineInfo(CPrgElement& line, const CPrgDocDataGroup* group, CWString& out);
