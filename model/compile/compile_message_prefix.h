// The prefix of a compile message that names its kind and the element it concerns.
#pragma once

#include "base/wstring.h"
#include "model/compile/compile_message_texts.h"

class CPrgElement;

// Appends to out the kind word ("警告" for a warning, "错误" for an error, none for other kinds), then
// "<name>: " when the element is given and named, else ": " after a kind word, then the text. So a
// warning about 名称 reads 警告<名称>: text, an error without element 错误: text.
void FormatCompileMessage(const CPrgElement* element, int kind, const WCHAR* text, CWString& out);
