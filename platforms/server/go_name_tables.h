// The Go name tables of the server plug-in: the Go types of the language's basic types, Go's reserved
// words (which seed the front end's name registry) and the names of the Go runtime package.
#pragma once

#include "base/hashed_text.h"
#include "compiler/compile_environment.h"

inline constexpr int kGoBaseTypeCount = 10;
inline constexpr int kGoReservedWordCount = 50;
inline constexpr int kGoRuntimeNameCount = 23;

// Basic types 0 to 9: 字节 byte, 短整数 int16, 字符 rune, 整数 int, 变整数 int, 长整数 int64, 单精度小数
// float32, 小数 float64, 逻辑型 bool, 文本型 string.
extern const HASHED_TEXT GoBaseTypeNames[kGoBaseTypeCount];
// Ended by a null text, as the target-language description wants.
extern const TARGET_RESERVED_WORD GoReservedWords[kGoReservedWordCount + 1];
extern const HASHED_TEXT GoRuntimeNames[kGoRuntimeNameCount];

// The server project type's target language: Go, "." as member separator, "//" line comments.
extern const TARGET_LANGUAGE_INFO GoTargetLanguage;
