// The dotted expression around a character of a statement's text, as a debugger's value tip shows it:
// a name with the names and constant indexes joined to it by dots, such as "甲.乙[3].丙".
#pragma once

#include <cstdint>

#include "base/wstring.h"

// False (out emptied) when a quoted text is left open anywhere in the text or no name lies at the
// position (or just before it).
bool GetExpressionAround(const WCHAR* text, std::int64_t length, std::int64_t position, CWString& out);
