// Lines of embedded target code: a text line, or a statement line that is a lone leaf, whose text is "@"
// followed by a blank (or nothing) and then code of the target language.
#pragma once

#include "base/wstring.h"

class CPrgElement;
struct CCompileEnvironment;

// A text line whose text begins with "@" followed by a blank or the end, or such a single leaf
// statement outside the operands of a parent statement.
bool IsEmbeddedTargetLine(const CPrgElement* element);
// The code of such a line: the text after "@" and one blank, up to the first line comment ("//" or a
// comment marker of the target language), without trailing blanks. Empty for any other element.
const WCHAR* GetEmbeddedCode(const CPrgElement* element, CWString& buffer,
                             const CCompileEnvironment& environment);
// The target text of an embedded code line ("@ text", a line between "@begin" and "@end", or a compiled
// line's code, its references expanded); false for other elements. The "@begin" and "@end" lines
// themselves give true with an empty text.
bool GetEmbeddedLineText(const CPrgElement* line, CWString& out);
