// ServerMessageTable: the server plug-in's numbered messages (server_messages.def), the kind an id
// stands for, and ReportServerMessage, through which every part of the plug-in reports.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "model/compile/compile_helper.h"
#include "model/gen_code_emit.h"

enum ServerMessageId : int {
#define SERVER_MESSAGE(name, id, placeholders, text) name = id,
#include "platforms/server/server_messages.def"
#undef SERVER_MESSAGE
    kServerMessageCount
};

struct ServerMessageRow {
    const WCHAR* text;
    std::int64_t length;       // of the text, in units
    const char* placeholders;  // the printf conversions of the text, in order
};

// The rows, row i holding message i.
extern const ServerMessageRow ServerMessageTable[kServerMessageCount];

// The text of an id; the empty text for an id the table does not hold.
const WCHAR* GetServerMessageText(int id);
// 2 (warning) for ids 50 to 60, 3 (error) for 61 to 150, 0 (information) otherwise.
int GetServerMessageKind(int id);

// Formats the message of the id with the arguments and hands it to the sink with its kind; nothing
// without a sink.
inline constexpr NumberedMessageTable kServerMessageTable{GetServerMessageText, GetServerMessageKind};

template <typename... A>
void ReportServerMessage(IMessageOuter* sink, CPrgElement* element, int id, const A&... args) {
    ReportNumberedMessage(sink, kServerMessageTable, element, id, args...);
}
