// The IDE's numbered message table (ide_messages.def), the kind a number stands for, and formatting.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "plugin_api/owner_interfaces.h"
#include "ui/edit_log_buffer.h"

enum IdeMessageId : int {
#define IDE_MESSAGE(name, number, kind, placeholders, text) name = number,
#include "ide/shell/ide_messages.def"
#undef IDE_MESSAGE
};

struct IdeMessageEntry {
    int number;
    int kind;                  // OutputKind
    const char* placeholders;  // the printf conversions of the text, in order
    std::int64_t length;       // of the text, in units
    const WCHAR* text;
};

// The entries in ascending number order, and their count.
const IdeMessageEntry* GetIdeMessageEntries(std::int64_t* count);
// The text of a number; the empty text for a number the table does not have.
const WCHAR* GetIdeMessageText(int number);
// The output kind a number stands for: warning for 440 to 458, error for 459 to 682, plain otherwise.
int GetIdeMessageKind(int number);

// out becomes the formatted text of the number. Returns out's text.
template <typename... A>
const WCHAR* FormatIdeMessage(CWString& out, int number, const A&... args) {
    out.Format(GetIdeMessageText(number), args...);
    return out.GetText();
}

// Appends the formatted message of the number to an error text as one line ending in CR LF; nothing
// without a text.
template <typename... A>
void AppendIdeMessageLine(CWString* error, int number, const A&... args) {
    if (!error) return;
    CWString line;
    error->Append(FormatIdeMessage(line, number, args...));
    error->Append(u"\r\n");
}

// Adds the formatted message of the number to the log as one line with a zero record; nothing without
// a log.
template <typename... A>
void AddLogMessage(CEditLogBuffer* log, int number, const A&... args) {
    if (!log) return;
    CWString text;
    log->AddLine(nullptr, false, FormatIdeMessage(text, number, args...));
}
