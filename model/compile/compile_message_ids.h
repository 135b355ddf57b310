// The numbers of the compiler's messages, generated from compile_message_texts.def: one constant per
// message, used wherever a message is reported or returned by number.
#pragma once

enum CompileMessageId : int {
#define COMPILE_MESSAGE(number, id, kind, arguments, text) id = number,
#include "model/compile/compile_message_texts.def"
#undef COMPILE_MESSAGE
};

// Numbers run from 0 to one below this.
inline constexpr int kCompileMessageCount = kCompileMsgSourceInfoFailed + 1;
