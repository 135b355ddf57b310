// The user-interface colour scheme: the installed one, or a light default.
#include "ui/ui_colours.h"

#include <iterator>
#include <utility>

namespace {
// A static inside the function is built on first use, so the scheme can be set or read even while
// other files' globals are being initialised.
std::function<COLORREF(int)>& Scheme() {
    static std::function<COLORREF(int)> scheme;
    return scheme;
}

// COLORREF holds blue, green, red from the high byte down: 0x0050E0 is red 224, green 80, blue 0.
// Entries without a case, such as 1 or 12, come out white.
COLORREF DefaultColour(int entry) {
    switch (entry) {
        case kUiColourBackground:
            return 0xE1FFFF;
        case kUiColourText:
            return 0x000000;
        case kUiColourHighlight:
            return 0x0050E0;
        case kUiColourLowlight:
            return 0x808080;
        case kUiColourRemark:
            return 0x008000;
        case kUiColourBorder:
            return 0x767676;
        case kUiColourSelectedText:
            return 0xFFFFFF;
        case kUiColourSelectionBack:
            return 0xD77800;
        default:
            return 0xFFFFFF;
    }
}
}  // namespace

COLORREF GetUiSchemeColour(int entry) { return Scheme() ? Scheme()(entry) : DefaultColour(entry); }

COLORREF GetUiRowColour(int row) {
    static constexpr int kRowEntries[] = {3, 4, 5, 6, 14, 0, 1, 2, 15, 10, 11, 12};
    // Checked before indexing: row 8 reads entry 15, the selection background, while rows -1 and
    // 12 fall back to entry 0.
    const bool known = row >= 0 && row < static_cast<int>(std::size(kRowEntries));
    return GetUiSchemeColour(known ? kRowEntries[row] : kUiColourBackground);
}

void SetUiColourScheme(std::function<COLORREF(int entry)> scheme) { Scheme() = std::move(scheme); }
