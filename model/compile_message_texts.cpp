// The numbered message texts the program model reports, generated from compile_message_texts.def.
#include "model/compile_message_texts.h"

#include <algorithm>
#include <iterator>

#include "base/wstring.h"
#include "model/compile_message_ids.h"

// Expands the .def entries into one constant table and finds a text by binary search, which works
// only while the entries stay in increasing id order.
const COMPILE_MESSAGE_TEXT_ENTRY kCompileMessageTexts[] = {
#define COMPILE_MESSAGE_TEXT(id, text, arguments) {id, text, arguments},
#include "model/compile_message_texts.def"
#undef COMPILE_MESSAGE_TEXT
};

const std::int64_t kCompileMessageTextCount = std::size(kCompileMessageTexts);

const WCHAR* GetCompileMessageText(int id) {
    const auto* end = kCompileMessageTexts + kCompileMessageTextCount;
    const auto* entry =
        std::lower_bound(kCompileMessageTexts, end, id,
                         [](const COMPILE_MESSAGE_TEXT_ENTRY& e, int key) { return e.id < key; });
    // The search stops at the first id not below the one asked for, so a gap lands on a later
    // entry.
    return entry != end && entry->id == id ? entry->text : kEmptyText;
}
