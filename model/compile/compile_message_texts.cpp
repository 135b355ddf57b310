// The compiler's message catalogue, generated from compile_message_texts.def.
#include "model/compile/compile_message_texts.h"

#include "base/wstring.h"
#include "model/compile/compile_message_ids.h"

// Expands the message list into a constant table and looks messages up by using their number as
// the index. The argument count is the letter string's size less its terminator, so "sd" gives 2.
const COMPILE_MESSAGE_TEXT_ENTRY CompilerMessageTable[] = {
#define COMPILE_MESSAGE(number, id, kind, arguments, text) \
    {id, text, sizeof(arguments) - 1, kCompileMessage##kind, sizeof(text) / sizeof(WCHAR) - 1, arguments},
#include "model/compile/compile_message_texts.def"
#undef COMPILE_MESSAGE
};

const std::int64_t kCompileMessageTextCount = sizeof(CompilerMessageTable) / sizeof(CompilerMessageTable[0]);

const COMPILE_MESSAGE_TEXT_ENTRY* FindCompileMessage(int id) {
    // The entry's own id is not compared, so the list must run from 0 in order without gaps; a
    // skipped number would shift every later message.
    return id >= 0 && id < kCompileMessageTextCount ? &CompilerMessageTable[id] : nullptr;
}

const WCHAR* GetCompileMessageText(int id) {
    const COMPILE_MESSAGE_TEXT_ENTRY* entry = FindCompileMessage(id);
    return entry ? entry->text : kEmptyText;
}

int GetCompileMessageKind(int id) {
    const COMPILE_MESSAGE_TEXT_ENTRY* entry = FindCompileMessage(id);
    return entry ? entry->kind : kCompileMessageInfo;
}
