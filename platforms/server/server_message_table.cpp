// The server plug-in's message table and the kinds of its id bands.
#include "platforms/server/server_message_table.h"

const ServerMessageRow ServerMessageTable[kServerMessageCount] = {
#define SERVER_MESSAGE(name, id, placeholders, text) {text, sizeof(text) / sizeof(WCHAR) - 1, placeholders},
#include "platforms/server/server_messages.def"
#undef SERVER_MESSAGE
};

const WCHAR* GetServerMessageText(int id) {
    return id >= 0 && id < kServerMessageCount ? ServerMessageTable[id].text : kEmptyText;
}

int GetServerMessageKind(int id) {
    if (id >= 50 && id <= 60) return 2;
    if (id >= 61 && id <= 150) return 3;
    return 0;
}
