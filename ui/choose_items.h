// The entries of the choose-from-list popup and the rules that do not need a window: which entries are
// kept (cap, duplicates, empty texts), their order, the forwarded keys, the selection's wrap, the
// popup's rectangle and the drawing of an entry's text with its highlighted part.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "port/win_types.h"
#include "ui/draw_surface.h"

// One entry as callers pass them (five 64-bit words).
struct CChooseItem {
    const WCHAR* text;
    std::uint64_t highlight;  // start in bits 0-15, length in bits 16-31; length 0: none
    std::int64_t image;       // index in the image list
    std::int64_t sortKey;
    std::uint64_t userData;  // handed back with the choice
};
static_assert(sizeof(CChooseItem) == 40);

enum ChooseListFlags : std::uint32_t {
    kListSort = 0x1,
    kListKeepDuplicates = 0x2,
    kListRefuseEmpty = 0x4,
    kListAlignRight = 0x8,
    kListNoCap = 0x10,
    kListSortIgnoreLength = 0x20,
    kListTakeFocus = 0x40,
};

inline constexpr std::int64_t kListCap = 128;  // lists of this many entries or more are cut to 127

inline std::int32_t HighlightStart(const CChooseItem& item) { return item.highlight & 0xFFFF; }
inline std::int32_t HighlightLength(const CChooseItem& item) { return (item.highlight >> 16) & 0xFFFF; }

// a before b when negative: highlight start, then no highlight before a longer one before a shorter one,
// then (unless kListSortIgnoreLength) the shorter text, the smaller sort key, and the texts unit by unit.
int CompareChooseItems(const CChooseItem& a, const CChooseItem& b, std::uint32_t flags);

// The entries a popup keeps, with its own copies of their texts.
class CChooseItemSortArray {
public:
    // Keeps the first 127 entries of a capped list (unless kListNoCap), drops entries with empty texts
    // and (unless kListKeepDuplicates) entries whose text is already kept; sorts with kListSort.
    void Fill(const CChooseItem* items, std::int64_t count, std::uint32_t flags);
    void Clear();

    const std::vector<CChooseItem>& GetItems() const { return m_items; }
    bool IsCapped() const { return m_capped; }

private:
    std::vector<CChooseItem> m_items;
    std::deque<std::u16string> m_texts;
    bool m_capped = false;
};

// What a key forwarded from the caller's window does to an open list.
enum class ListKeyAction {
    Unhandled,  // not handled, the list stays open (typing goes on in the caller's window)
    Close,      // the list closes; not handled
    FocusList,
    Choose,
    Cancel,
    Up,
    Down,
};
// The action of a hot-key code (virtual key with 0x2000 Ctrl, 0x8000 Shift, 0x4000 Alt; 0 for a key
// without a name, which is left unhandled).
ListKeyAction ClassifyListKey(int hotKeyCode);

// The selection after a step up (-1) or down (+1) that wraps at either end; from no selection (-1)
// the first item.
std::int64_t StepListSelection(std::int64_t current, std::int64_t count, int step);

// The popup's rectangle: below the anchor (above near the monitor's bottom), c = int(2 * scale + 0.5)
// left of it, or with right alignment its right edge at the anchor's right plus c and a scroll bar;
// at least as wide as the anchor plus 2c; as high as the items plus int(3 * scale + 0.5), at most
// int(300 * scale + 0.5).
struct ListPopupMetrics {
    std::int32_t itemsWidth;   // the width the items need
    std::int32_t itemsBottom;  // the bottom of the last item; -1 without items
    std::int32_t currentHeight;
    std::int32_t scrollBarWidth;
};
UiRect PlaceListPopup(const UiRect& anchor, const ListPopupMetrics& metrics, bool alignRight, double scale,
                      const UiRect& monitor);

// The colours an entry's text is drawn in.
struct ChooseItemColours {
    COLORREF text;
    COLORREF highlight;
};
// Draws an entry's text vertically centred in rect, in up to three parts when its highlight lies within
// the text and differs from the text colour; stops at the rectangle's right edge.
void DrawChooseItemText(IDrawSurface& surface, const UiRect& rect, const CChooseItem& item,
                        const ChooseItemColours& colours);
