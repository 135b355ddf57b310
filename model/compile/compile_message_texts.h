// The compiler's numbered message catalogue: the text of every message, its kind and the printf
// arguments it takes, generated from compile_message_texts.def and looked up by the numbers of
// compile_message_ids.h. The program model reports through it too (the parsers and the text form reader).
#pragma once

#include <cstdint>

#include "port/win_types.h"

// The kinds a message is delivered with.
inline constexpr int kCompileMessageInfo = 0;
inline constexpr int kCompileMessageWarning = 2;
inline constexpr int kCompileMessageError = 3;

struct COMPILE_MESSAGE_TEXT_ENTRY {
    int id;
    const WCHAR* text;  // a printf-style wide format
    int argumentCount;
    int kind;               // kCompileMessageInfo, kCompileMessageWarning or kCompileMessageError
    std::int64_t length;    // of the text, in UTF-16 units
    const char* arguments;  // one letter per placeholder in order: s a text, d an int, L a 64-bit int
};

// The table, entry i holding message i.
extern const COMPILE_MESSAGE_TEXT_ENTRY CompilerMessageTable[];
extern const std::int64_t kCompileMessageTextCount;

// The message's entry, or null for a number the table does not hold.
const COMPILE_MESSAGE_TEXT_ENTRY* FindCompileMessage(int id);
// The message's text, or the shared empty text for a number the table does not hold.
const WCHAR* GetCompileMessageText(int id);
// The message's kind; information for a number the table does not hold.
int GetCompileMessageKind(int id);
