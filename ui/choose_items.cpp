// The choose-from-list popup's entries, order, keys, placement and entry drawing.
#include "ui/choose_items.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

namespace {
// Adding 0.5 before the truncating cast rounds non-negative values to the nearest pixel: 3 pixels
// at scale 1.5 give 4.5 + 0.5 = 5.
std::int32_t Scaled(double scale, double pixels) { return static_cast<std::int32_t>(pixels * scale + 0.5); }
}  // namespace

int CompareChooseItems(const CChooseItem& a, const CChooseItem& b, std::uint32_t flags) {
    if (HighlightStart(a) != HighlightStart(b)) return HighlightStart(a) < HighlightStart(b) ? -1 : 1;
    const std::int32_t la = HighlightLength(a), lb = HighlightLength(b);
    if (la != lb) {
        // Zero lengths are settled first, because plain longest-first would put entries without a
        // highlight last: 5, 0, 3 is ordered as 0, 5, 3.
        if (la == 0) return -1;
        if (lb == 0) return 1;
        return la > lb ? -1 : 1;
    }
    const std::u16string_view ta(a.text), tb(b.text);
    if (!(flags & kListSortIgnoreLength) && ta.size() != tb.size()) return ta.size() < tb.size() ? -1 : 1;
    if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey ? -1 : 1;
    const int c = ta.compare(tb);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void CChooseItemSortArray::Clear() {
    m_items.clear();
    m_texts.clear();
    m_capped = false;
}

void CChooseItemSortArray::Fill(const CChooseItem* items, std::int64_t count, std::uint32_t flags) {
    Clear();
    // The cap counts entries of the input, not entries kept, so empty and duplicate texts among
    // the first 127 use up places.
    m_capped = !(flags & kListNoCap) && count >= kListCap;
    const std::int64_t considered = m_capped ? kListCap - 1 : std::max<std::int64_t>(count, 0);
    std::unordered_set<std::u16string_view> seen;
    for (std::int64_t i = 0; i < considered; ++i) {
        const CChooseItem& item = items[i];
        if (!item.text || !*item.text) continue;
        const std::u16string_view text(item.text);
        if (!(flags & kListKeepDuplicates) && seen.count(text)) continue;
        // The set's views and the kept text pointers both refer to this copy. They stay valid
        // because a deque does not move its elements when it grows at the end; a vector could move
        // short texts stored inside the string object.
        const std::u16string& copy = m_texts.emplace_back(text);
        if (!(flags & kListKeepDuplicates)) seen.insert(copy);
        CChooseItem kept = item;
        kept.text = copy.c_str();
        m_items.push_back(kept);
    }
    // A stable sort places each entry after its equals, as inserting them one by one would.
    if (flags & kListSort) {
        std::stable_sort(m_items.begin(), m_items.end(), [flags](const CChooseItem& a, const CChooseItem& b) {
            return CompareChooseItems(a, b, flags) < 0;
        });
    }
}

ListKeyAction ClassifyListKey(int code) {
    // These cases match the whole code, modifiers included, so Shift with key 13 (0x800D) does not
    // choose: it reaches the rules below and closes the list.
    switch (code) {
        case 0:
            return ListKeyAction::Unhandled;
        case 9:
            return ListKeyAction::FocusList;
        case 13:
        case 32:
            return ListKeyAction::Choose;
        case 27:
            return ListKeyAction::Cancel;
        case 38:
            return ListKeyAction::Up;
        case 40:
            return ListKeyAction::Down;
        default:
            break;
    }
    if (code & 0x6000) return ListKeyAction::Close;  // Ctrl or Alt held
    const int key = code & 0xFF;
    const bool shift = code & 0x8000;
    // Letters are let through before the Shift test, so Shift+A types on in the caller's window,
    // while Shift+1 closes the list.
    if ((key >= 'A' && key <= 'Z')) return ListKeyAction::Unhandled;
    if (shift) return key == 16 ? ListKeyAction::Unhandled : ListKeyAction::Close;
    switch (key) {
        case 8:
        case 16:
        case 17:
        case 18:
        case 20:
        case 144:
        case 145:
        case 189:
        case 190:
        case 229:
            return ListKeyAction::Unhandled;
        default:
            break;
    }
    return key >= '0' && key <= '9' ? ListKeyAction::Unhandled : ListKeyAction::Close;
}

std::int64_t StepListSelection(std::int64_t current, std::int64_t count, int step) {
    if (count <= 0) return -1;
    if (current < 0 || current >= count) return 0;
    // Adding count keeps the dividend non-negative for a step of -1, since % takes the dividend's
    // sign: from item 0 of 5, (0 - 1 + 5) % 5 = 4.
    return (current + step + count) % count;
}

UiRect PlaceListPopup(const UiRect& anchor, const ListPopupMetrics& metrics, bool alignRight, double scale,
                      const UiRect& monitor) {
    const std::int32_t c = Scaled(scale, 2);
    const std::int32_t width = std::max(anchor.Width() + 2 * c, metrics.itemsWidth);
    std::int32_t height =
        metrics.itemsBottom >= 0 ? metrics.itemsBottom + Scaled(scale, 3) : metrics.currentHeight;
    // The limit is applied before the test against the monitor's bottom, so that test and the
    // placement above the anchor use the final height.
    height = std::min(height, Scaled(scale, 300));
    // The popup overlaps the anchor by one pixel either way: below, its top is anchor.bottom - 1;
    // above, its bottom comes to anchor.top + 1.
    std::int32_t y = anchor.bottom - 1;
    if (y + height > monitor.bottom) y = anchor.top - height + 1;
    std::int32_t x = alignRight ? anchor.right + c + metrics.scrollBarWidth - width : anchor.left - c;
    if (x + width > monitor.right) x = monitor.right - width;
    return UiRect{x, y, x + width, y + height};
}

void DrawChooseItemText(IDrawSurface& surface, const UiRect& rect, const CChooseItem& item,
                        const ChooseItemColours& colours) {
    const std::int64_t length = static_cast<std::int64_t>(std::u16string_view(item.text).size());
    const std::int64_t start = HighlightStart(item), count = HighlightLength(item);
    struct Part {
        std::int64_t from, to;
        COLORREF colour;
    };
    // Unused parts are empty ranges at the end of the text, which the loop skips. A highlight
    // reaching beyond the text leaves the single first part standing, so no pointer below passes
    // the string's end.
    Part parts[3] = {{0, length, colours.text}, {length, length, 0}, {length, length, 0}};
    if (count > 0 && start + count <= length && colours.highlight != colours.text) {
        parts[0] = {0, start, colours.text};
        parts[1] = {start, start + count, colours.highlight};
        parts[2] = {start + count, length, colours.text};
    }
    std::int32_t x = rect.left;
    for (const Part& part : parts) {
        if (part.to <= part.from) continue;
        if (x >= rect.right) break;
        const UiSize size = surface.MeasureText(item.text + part.from, part.to - part.from);
        const std::int32_t top = rect.top + (rect.Height() - size.cy) / 2;
        // The drawn rectangle is cut at the right edge while x advances by the full width, so the
        // loop stops after the part that reaches the edge.
        surface.DrawText({x, top, std::min(x + size.cx, rect.right), top + size.cy}, item.text + part.from,
                         part.to - part.from, part.colour);
        x += size.cx;
    }
}
