// The Windows plug-in's message table and the kinds of its id bands.
#include "platforms/windows/build/win_message_table.h"

// Holds the numbered texts and looks them up by using the id as the index, which works because the
// same list is expanded a second time below and checked at compile time to have each row at its
// id.
const WinMessageRow PlatformMessageTable[kWinMessageCount] = {
#define WIN_MESSAGE(id, placeholders, text) {text, sizeof(text) / sizeof(WCHAR) - 1, placeholders},
#include "platforms/windows/build/win_messages.def"
#undef WIN_MESSAGE
};

namespace {

// Every row stands at its id.
constexpr int kRowIds[] = {
#define WIN_MESSAGE(id, placeholders, text) id,
#include "platforms/windows/build/win_messages.def"
#undef WIN_MESSAGE
};
constexpr bool RowsStandAtTheirIds() {
    for (int i = 0; i < kWinMessageCount; ++i)
        if (kRowIds[i] != i) return false;
    // Too few rows make the loop read past kRowIds, which a constant expression rejects; surplus
    // rows are caught here.
    return sizeof(kRowIds) / sizeof(kRowIds[0]) == kWinMessageCount;
}
static_assert(RowsStandAtTheirIds());

}  // namespace

const WCHAR* GetWinMessageText(int id) {
    return id >= 0 && id < kWinMessageCount ? PlatformMessageTable[id].text : kEmptyText;
}

int GetWinMessageKind(int id) {
    if (id >= 213 && id <= 228) return 2;
    if (id >= 229 && id < kWinMessageCount) return 3;
    return 0;
}
