// The texts of the compiler's numbered messages that the program model itself reports (the text form
// reader's syntax errors and its report lines), looked up by the numbers of compile_message_ids.h.
#pragma once

#include <cstdint>

#include "port/win_types.h"

struct COMPILE_MESSAGE_TEXT_ENTRY {
    int id;
    const WCHAR* text;  // a printf-style wide format
    int argumentCount;
};

// The table, in increasing order of ids.
extern const COMPILE_MESSAGE_TEXT_ENTRY kCompileMessageTexts[];
extern const std::int64_t kCompileMessageTextCount;

// The message's text, or the shared empty text for a number the table does not hold.
const WCHAR* GetCompileMessageText(int id);
