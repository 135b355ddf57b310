// The text tips and outlines show for what a method parameter accepts: its data type, or the kind of
// method or type it matches, with its requirements.
#pragma once

#include <cstdint>

#include "base/wstring.h"

class CPrgElement;

// For a parameter: "@匹配方法" as "<format>(指定格式方法)" (flag 1) or "任意格式静态方法"; else its
// data type or the "@匹配类型" choice, followed, when there are any, by "(" additions joined by "; " ")":
// the "@需求类型" requirement and, unless shortForm, "可扩展" and "返回值类型:%d". Other elements: their
// data type. mainLength gets the length of the part before the additions. Returns the buffer's text.
const WCHAR* GetMethodFormatText(const CPrgElement& element, std::int64_t* mainLength, CWString& buffer,
                                 bool shortForm, int* flag);
