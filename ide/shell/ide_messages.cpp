// The message table built from ide_messages.def.
#include "ide/shell/ide_messages.h"

#include <algorithm>
#include <iterator>

namespace {

// Builds a constant table from the message definitions, counting the text lengths at compile time,
// and looks texts up in it by number.
constexpr std::int64_t TextLength(const WCHAR* text) {
    std::int64_t n = 0;
    while (text[n]) ++n;
    return n;
}

constexpr IdeMessageEntry kEntries[] = {
#define IDE_MESSAGE(name, number, kind, placeholders, text) \
    {number, kind, placeholders, TextLength(text), text},
#include "ide/shell/ide_messages.def"
#undef IDE_MESSAGE
};

}  // namespace

const IdeMessageEntry* GetIdeMessageEntries(std::int64_t* count) {
    *count = static_cast<std::int64_t>(std::size(kEntries));
    return kEntries;
}

const WCHAR* GetIdeMessageText(int number) {
    // The binary search needs ascending numbers. A number in a gap finds the next higher entry,
    // which the equality test then rejects.
    auto found = std::lower_bound(std::begin(kEntries), std::end(kEntries), number,
                                  [](const IdeMessageEntry& entry, int n) { return entry.number < n; });
    return found != std::end(kEntries) && found->number == number ? found->text : kEmptyText;
}

// Decided by range alone, not by the table's kind: 458 is a warning, 459 an error, 683 plain.
int GetIdeMessageKind(int number) {
    if (number >= 440 && number <= 458) return kOutputWarning;
    if (number >= 459 && number <= 682) return kOutputError;
    return kOutputPlain;
}
