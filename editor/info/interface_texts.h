// Texts the public-interface descriptions share: an element's qualified name and a remark joined into
// one line.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CPrgElement;

// The whole text is names joined by single dots.
bool IsWholeDottedName(const WCHAR* text);
bool IsWholeDottedName(const WCHAR* text, std::int64_t length);
// Class: package name "." name (the name alone without a package); package: its name; parameter: its
// name; constant, variable or method of a class: the class's qualified name "." name; anything else, or
// a result that is not one whole dotted name: the empty text. Returns out's text.
const WCHAR* GetQualifiedName(const CPrgElement& element, CWString& out);
// The remark with leading blanks skipped, unwrapped, each line trimmed, empty lines dropped and the rest
// joined with one blank; the empty text when nothing remains.
const WCHAR* JoinRemarkLines(const WCHAR* text, CWString& out);
// An attribute value that reads true: empty, exactly "真" or exactly "true".
bool AttributeValueReadsTrue(const WCHAR* value);
// The first validly named parameter of a method carrying "@嵌入式方法" whose "@返回值类型" is a number
// of at least -1 (that number in *count): the parameter whose data decides the method's result type.
const CPrgElement* FindResultTypeParameter(const CPrgElement& method, int* count);
