// The command a statement's text starts with, and the rule that decides by a method's statement format
// where Enter puts the line after a statement calling it.
#pragma once

#include <cstdint>

#include "port/win_types.h"

class CPrgElement;
struct KEYWORD_INFO;

struct NEStatementCommand {
    const KEYWORD_INFO* builtin = nullptr;  // a built-in statement or command of the language
    const CPrgElement* method = nullptr;    // else the method the text calls
};

// The leading dotted path of the text (each name may carry a bracketed part), as a built-in statement
// or as a method seen from the element; neither when the path is empty or unknown.
NEStatementCommand ResolveStatementCommand(const WCHAR* text, const CPrgElement& from);
// 2 when the method's format has a body and "prev" names the previous statement's format (or names
// neither), 1 when "prev" names the owning block statement's format, else 0; 0 without a readable format.
int ClassifyByStatementFormat(const CPrgElement& method, const CPrgElement* previousMethod,
                              const CPrgElement* owningMethod);
// The method a statement's command path calls, by the project's name look-up; null until that look-up
// is in the editor.
const CPrgElement* LookUpStatementMethod(const WCHAR* path, const CPrgElement& from);
