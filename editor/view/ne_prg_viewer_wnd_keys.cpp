// The editor window's keys: the navigation table, moves inside a row, by page, up and down by visual
// lines, the jumps to the matching bracket, a sibling element and a line number, and the font zoom.
#include <algorithm>
#include <tuple>

#include "editor/document/ne_row_cells.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_hit_test.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/tip_windows.h"
#include "plugin_api/viewer_owner.h"
#include "ui/hot_key.h"
#include "ui/message_beep.h"
#include "ui/message_box.h"

namespace {

// Modifier bits combined with a virtual-key code in one number: Ctrl+Shift+Home is 0x2000 + 0x8000
// + 0x24 = 0xA024.
constexpr std::uint32_t kCtrl = 0x2000, kShift = 0x8000;
constexpr std::uint32_t kTab = 0x09, kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25,
                        kUp = 0x26, kRight = 0x27, kDown = 0x28;

// DispatchKey accepts exact matches only, so every modifier combination needs its own entry.
// Ctrl+Up (0x2026) and Ctrl+Down (0x2028) have no Shift form here and are handed back as unhandled
// when Shift is down. A key added here also needs a case in OnNavigationKey or MoveInRow.
constexpr std::uint32_t kNavigationKeys[] = {
    0x21, 0x8021, 0x22, 0x8022, 0x24, 0x8024, 0x23, 0x8023, 0x25, 0x8025, 0x27, 0x8027, 0x26, 0x8026, 0x28,
    0x8028, 0x2024, 0xA024, 0x2023, 0xA023, 0x2025, 0xA025, 0x2027, 0xA027, 0x2026, 0x2028, 0x09, 0x8009};

// Everything from 0x80 up counts as part of a word, so Chinese names are crossed as a whole by the
// word moves; full-width punctuation counts as well.
bool IsWordChar(WCHAR c) {
    return c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c >= 0x80;
}

bool IsRemarkColumn(int column) { return column == kColumnRemark || column == kColumnReturnRemark; }

// A cell with a textSource of 0 or more counts as empty, which leaves character 0 as the one place
// the caret moves can reach in it.
std::int64_t OwnLength(const NERowCell& cell) { return cell.textSource < 0 ? cell.text.GetLength() : 0; }

// The bracket matching the one at index, counting nesting and skipping quoted literals; -1 for none.
std::int64_t FindMatchingBracket(const WCHAR* text, std::int64_t length, std::int64_t index) {
    // The two arrays are paired by index: kOpen[k] is closed by kClose[k].
    static constexpr WCHAR kOpen[] = u"([{", kClose[] = u")]}";
    const WCHAR c = text[index];
    for (int k = 0; k < 3; ++k) {
        if (c != kOpen[k] && c != kClose[k]) continue;
        // An opening bracket is matched to the right, a closing one to the left. Either way the
        // starting bracket brings the depth to 1 and its partner brings it back to 0. In f(a[1])
        // from index 1, the square brackets belong to another pair and are ignored, and the round
        // one at index 6 is returned.
        const bool forward = c == kOpen[k];
        // Quotes are known from a forward scan; mark which characters lie inside a literal.
        std::vector<bool> quoted(std::size_t(length), false);
        WCHAR quote = 0;
        // A literal ends only at the character that opened it, so an apostrophe inside double
        // quotes does not close it. A quote left open marks the rest of the text as quoted.
        for (std::int64_t i = 0; i < length; ++i) {
            if (quote) {
                quoted[std::size_t(i)] = true;
                if (text[i] == quote) quote = 0;
            } else if (text[i] == u'"' || text[i] == u'\'') {
                quote = text[i];
                quoted[std::size_t(i)] = true;
            }
        }
        int depth = 0;
        for (std::int64_t i = index; i >= 0 && i < length; i += forward ? 1 : -1) {
            if (quoted[std::size_t(i)]) continue;
            if (text[i] == kOpen[k]) depth += forward ? 1 : -1;
            else if (text[i] == kClose[k]) depth += forward ? -1 : 1;
            if (depth == 0) return i;
        }
        return -1;
    }
    return -1;
}

// Keys that leave the tip label up: what types a printable character other than a line break, the
// modifiers, Caps Lock, Delete, the input-method key and the Num and Scroll locks, with or without Shift.
bool KeyKeepsTipLabel(std::uint32_t code) {
    // Only Shift is taken off. A code with the Ctrl bit stays above 255 and matches no case, so
    // Ctrl+C (0x2043) hides the tip although C alone would keep it.
    const std::uint32_t key = code & ~kShift;
    if (key < 256 && GetKeyCharacter(key) >= u' ') return true;
    switch (key) {
        case kVkShift:
        case kVkCtrl:
        case kVkAlt:
        case 20:   // Caps Lock
        case 46:   // Delete
        case 144:  // Num Lock
        case 145:  // Scroll Lock
        case 229:  // the input method's key
            return true;
        default: return false;
    }
}

}  // namespace

void CNEPrgViewerWnd::HideTipOnKey(std::uint32_t code) {
    if (m_tipLabel && m_tipLabel->IsTipVisible() && !KeyKeepsTipLabel(code)) m_tipLabel->HideTip();
}

// Returns true when the key was consumed here, false when the caller may still use it. Each
// non-zero code is recorded as the last key first, including those that are then not handled.
bool CNEPrgViewerWnd::DispatchKey(std::uint32_t code) {
    if (!code) return false;
    m_lastKey = code;
    m_lastKeyTick = m_host ? m_host->GetTick() : 0;
    // Ctrl+Enter is claimed only without a selection and only on a value or remark cell of a data
    // row. Elsewhere it falls through to the table, which does not list it, so the caller gets
    // false.
    if (code == (kCtrl | 0x0D) && !HasSelection()) {
        ElementRowPos pos;
        std::vector<NERowCell> cells;
        if (m_data.FindRow(m_selection.caretRow, pos) && pos.rowKind >= kRowReturnValue && pos.rowKind <= kRowLastData) {
            BuildRowCells(pos, cells, m_data.GetKind(), -1, false, nullptr);
            if (m_selection.caretCell < std::int64_t(cells.size())) {
                const int column = cells[std::size_t(m_selection.caretCell)].columnKind;
                if (column == kColumnInitialValue || column == kColumnAttributeValue || IsRemarkColumn(column)) {
                    OpenMultiLineValueEditor(m_selection.caretRow, m_selection.caretCell);
                    return true;
                }
            }
        }
    }
    if (std::find(std::begin(kNavigationKeys), std::end(kNavigationKeys), code) == std::end(kNavigationKeys))
        return false;
    OnNavigationKey(code);
    return true;
}

void CNEPrgViewerWnd::OnNavigationKey(std::uint32_t code) {
    // Shift+Tab is a command of its own, not an extended selection, so it keeps its Shift bit. For
    // the other keys Shift becomes the extend flag: 0xA025 reaches MoveInRow as 0x2025 with extend
    // set.
    const bool extend = (code & kShift) && code != (kShift | kTab);
    if (code != (kShift | kTab)) code &= ~kShift;
    // With no rows at all this gives 0 rather than -1, so the moves below are not handed a
    // negative row.
    const std::int64_t lastRow = std::max<std::int64_t>(m_data.GetTotalRows() - 1, 0);
    switch (code) {
        case kPageUp: MoveByPage(false, extend); return;
        case kPageDown: MoveByPage(true, extend); return;
        case kUp: MoveVertically(false, extend); return;
        case kDown: MoveVertically(true, extend); return;
        case kCtrl | kHome: MoveCaretTo(0, 0, 0, extend, true, 1, true, -1); return;
        case kCtrl | kEnd: {
            ElementRowPos pos;
            std::vector<NERowCell> cells;
            if (!m_data.FindRow(lastRow, pos)) return;
            BuildRowCells(pos, cells, m_data.GetKind(), -1, false, nullptr);
            // A row without cells puts the caret at cell 0, character 0; the cells.empty() test
            // below also keeps back() from being called on an empty vector.
            const std::int64_t cell = std::max<std::int64_t>(std::int64_t(cells.size()) - 1, 0);
            MoveCaretTo(lastRow, cell, cells.empty() ? 0 : OwnLength(cells.back()), extend, true, 1, true, -1);
            return;
        }
        case kCtrl | kUp: ScrollKeepingCaret(false); return;
        case kCtrl | kDown: ScrollKeepingCaret(true); return;
        // Tab, Shift+Tab, Home, End, Left and Right arrive here, the last two also with Ctrl. They
        // depend on the cells of the caret's row, which MoveInRow reads.
        default: MoveInRow(code, extend); return;
    }
}

// True guarantees that the caret's row exists and that cells can be indexed with caretCell, so
// callers need no range check of their own. On false the contents of pos and cells should not be
// used.
bool CNEPrgViewerWnd::ReadCaretCell(ElementRowPos& pos, std::vector<NERowCell>& cells) {
    if (!m_data.FindRow(m_selection.caretRow, pos)) return false;
    BuildRowCells(pos, cells, m_data.GetKind(), -1, false, nullptr);
    return m_selection.caretCell >= 0 && m_selection.caretCell < std::int64_t(cells.size());
}

// Each case only works out a target, which starts as the caret's present place; the common end of
// the method decides about the selection and moves the caret. An early return of true means the
// key was consumed with no place to go, as with Tab in the last cell of the last row.
bool CNEPrgViewerWnd::MoveInRow(std::uint32_t key, bool extend) {
    ElementRowPos pos;
    std::vector<NERowCell> cells;
    if (!ReadCaretCell(pos, cells)) return false;
    const std::int64_t cellIndex = m_selection.caretCell, ch = m_selection.caretChar;
    const NERowCell& cell = cells[std::size_t(cellIndex)];
    const std::int64_t length = OwnLength(cell);
    const WCHAR* text = cell.text.GetText();
    const std::int64_t lastCell = std::int64_t(cells.size()) - 1;
    const std::int64_t lastRow = m_data.GetTotalRows() - 1;
    // Row kinds from kRowComment on are lines of free text or code. There Tab inserts text, while
    // on the rows before them it steps from cell to cell.
    const bool lineRow = pos.rowKind >= kRowComment;
    RowPos target{m_selection.caretRow, cellIndex, ch};
    // The cells of another row and the length of one of them.
    const auto rowCells = [&](std::int64_t row, std::vector<NERowCell>& out) {
        ElementRowPos p;
        out.clear();
        if (m_data.FindRow(row, p)) BuildRowCells(p, out, m_data.GetKind(), -1, false, nullptr);
        return !out.empty();
    };
    std::vector<NERowCell> other;
    switch (key) {
        case kTab:
            if (lineRow) {
                // The text offered by the parameter tip takes precedence; the blanks are used only
                // when nothing is offered. At least one blank is inserted, even with a tab width
                // of 0 in the settings.
                CWString blanks;
                for (std::int32_t i = 0; i < std::max(1, m_setting.num_spaces_of_tab); ++i) blanks.AddChar(u' ');
                CWString offered;
                GetParameterTipTabText(offered);
                InsertTextAtCaret(offered.GetLength() > 0 ? offered.GetText() : blanks.GetText());
                return true;
            }
            if (cellIndex < lastCell) target = RowPos{target.row, cellIndex + 1, 0};
            else if (target.row < lastRow) target = RowPos{target.row + 1, 0, 0};
            else return true;
            break;
        case kShift | kTab:
            // From the first cell the step back leads to the last cell of the row above, the
            // reverse of what Tab does at the end of a row.
            if (cellIndex > 0) target = RowPos{target.row, cellIndex - 1, 0};
            else if (target.row > 0 && rowCells(target.row - 1, other))
                target = RowPos{target.row - 1, std::int64_t(other.size()) - 1, 0};
            else return true;
            break;
        case kHome: {
            std::int64_t firstNonBlank = 0;
            while (firstNonBlank < length && text[firstNonBlank] <= 0x20) ++firstNonBlank;
            // Home alternates between the indent and the very start. With an indent of 4 in the
            // first cell, it goes from 10 to 4, from 4 to 0, and from 0 to 4 again. At character 0
            // of a later cell it goes to the end of the row's first cell instead.
            if (ch != 0 || cellIndex == 0) target.character = ch > 0 && ch <= firstNonBlank ? 0 : firstNonBlank;
            else target = RowPos{target.row, 0, OwnLength(cells[0])};
            break;
        }
        case kEnd:
            // The first press goes to the end of the cell's text; pressed again there, End goes on
            // to the start of the row's last cell.
            if (ch < length) target.character = length;
            else if (cellIndex < lastCell) target = RowPos{target.row, lastCell, 0};
            break;
        case kLeft:
        case kCtrl | kLeft:
            // Plain Left with a selection does not step: it collapses the selection to whichever
            // end comes first. The ties compare row, then cell, then character, so it does not
            // matter in which direction the selection was made. Ctrl+Left skips this and moves by
            // a word.
            if (key == kLeft && !extend && HasSelection()) {
                const ViewSelection& s = m_selection;
                const bool anchorFirst = std::tie(s.anchorRow, s.anchorCell, s.anchorChar) < std::tie(s.caretRow, s.caretCell, s.caretChar);
                target = anchorFirst ? RowPos{s.anchorRow, s.anchorCell, s.anchorChar} : RowPos{s.caretRow, s.caretCell, s.caretChar};
            } else if (ch > 0) {
                // The minimum keeps the index inside the text when the caret's character lies
                // beyond its end. Ctrl+Left then passes separators and stops at the start of a
                // word: in "ab  cd" from 4 it starts at 3, skips back to 1 and ends at 0.
                std::int64_t p = std::min(ch, length) - 1;
                if (key == (kCtrl | kLeft)) {
                    while (p > 0 && !IsWordChar(text[p])) --p;
                    while (p > 0 && IsWordChar(text[p - 1])) --p;
                }
                target.character = p;
            } else if (IsRemarkColumn(cell.columnKind) && pos.subRow > 0) {
                // A remark can run over several rows of one group. Left at the start of such a
                // piece goes to the end of the same cell one row up, not to the cell on its left.
                if (rowCells(target.row - 1, other) && cellIndex < std::int64_t(other.size()))
                    target = RowPos{target.row - 1, cellIndex, OwnLength(other[std::size_t(cellIndex)])};
            } else if (cellIndex == 0) {
                if (target.row == 0 || !rowCells(target.row - 1, other)) return true;
                // On the first row of a group, the place before cell 0 is the end of the last cell
                // above. On a later row of the group it is the end of the first cell above.
                const std::size_t c = pos.subRow == 0 ? other.size() - 1 : 0;
                target = RowPos{target.row - 1, std::int64_t(c), OwnLength(other[c])};
            } else {
                // Ends at the end of the neighbour's own text, so repeated Left runs through the
                // row's text without jumping over any of it.
                target = RowPos{target.row, cellIndex - 1, OwnLength(cells[std::size_t(cellIndex) - 1])};
            }
            break;
        case kRight:
        case kCtrl | kRight:
            // The mirror of Left: the selection collapses to its later end, and Ctrl+Right ignores
            // this and moves on.
            if (key == kRight && !extend && HasSelection()) {
                const ViewSelection& s = m_selection;
                const bool anchorLast = std::tie(s.anchorRow, s.anchorCell, s.anchorChar) > std::tie(s.caretRow, s.caretCell, s.caretChar);
                target = anchorLast ? RowPos{s.anchorRow, s.anchorCell, s.anchorChar} : RowPos{s.caretRow, s.caretCell, s.caretChar};
            } else if (ch < length) {
                std::int64_t p = ch + 1;
                if (key == (kCtrl | kRight)) {
                    // The word move starts at the caret itself, not one past it. It passes
                    // separators and then the word, so in "ab  cd" it goes from 2 to 6, the end of
                    // the word.
                    p = ch;
                    while (p < length && !IsWordChar(text[p])) ++p;
                    while (p < length && IsWordChar(text[p])) ++p;
                }
                target.character = p;
            } else if (IsRemarkColumn(cell.columnKind) && pos.subRow + 1 < pos.groupRows) {
                // Right at the end of a remark's piece carries on in the same cell one row down,
                // as long as the group has another row.
                target = RowPos{target.row + 1, cellIndex, 0};
            } else if (cellIndex < lastCell) {
                // A remark is entered at its beginning, which lies on the group's first row. From
                // row 12 with subRow 2 the target is therefore row 10, while a cell of another
                // kind is entered on the present row.
                const bool remark = IsRemarkColumn(cells[std::size_t(cellIndex) + 1].columnKind);
                target = RowPos{remark ? target.row - pos.subRow : target.row, cellIndex + 1, 0};
            } else if (target.row < lastRow) {
                target = RowPos{target.row + 1, 0, 0};
            } else {
                return true;
            }
            break;
        default: return false;
    }
    bool keepExtending = extend;
    // Within the anchor's row, a selection may reach into another cell only if both cells are
    // attribute names or values. Otherwise the selection is dropped and the caret moves without
    // extending. Moves to other rows are not restricted here.
    if (extend && target.row == m_selection.anchorRow && target.cell != m_selection.anchorCell) {
        std::vector<NERowCell> anchorCells;
        const auto attributeCell = [](const std::vector<NERowCell>& row, std::int64_t i) {
            if (i < 0 || i >= std::int64_t(row.size())) return false;
            const int c = row[std::size_t(i)].columnKind;
            return c == kColumnAttributeName || c == kColumnAttributeValue;
        };
        rowCells(target.row, anchorCells);
        keepExtending = attributeCell(anchorCells, m_selection.anchorCell) && attributeCell(anchorCells, target.cell);
        if (!keepExtending) DropSelection(true);
    }
    MoveCaretTo(target.row, target.cell, target.character, keepExtending, false, 1, true, -1);
    return true;
}

// Scrolls one page and puts the caret at the same point of the window as before. When no full page
// is left in the direction, it goes to the first or last row instead.
void CNEPrgViewerWnd::MoveByPage(bool down, bool extend) {
    if (!m_host) return;
    const std::int64_t lastRow = std::max<std::int64_t>(m_data.GetTotalRows() - 1, 0);
    const auto toEnd = [&] { MoveCaretTo(down ? lastRow : 0, 0, 0, extend, true, 1, true, -1); };
    std::int64_t first = 0, last = 0;
    GetVisibleRowRange(first, last);
    // The edge of the document is already in view, so scrolling would have nothing new to show;
    // the caret itself is taken to the edge row.
    if ((down && last >= lastRow) || (!down && first == 0)) {
        toEnd();
        return;
    }
    const UiSize client = m_host->GetViewSize();
    // Read before the scroll, since the same point is tested again afterwards on the new rows. A
    // caret with no valid place on screen is replaced by the middle of the view.
    const std::int32_t px = m_caret.valid ? m_caret.x : client.cx / 2;
    const std::int32_t py = m_caret.valid ? m_caret.y : client.cy / 2;
    Scroll(kVerticalScroll + (down ? kScrollPageDown : kScrollPageUp), 0, true, -1);
    std::int64_t nextFirst = 0, nextLast = 0;
    GetVisibleRowRange(nextFirst, nextLast);
    // The scroll reached the edge and the new page still overlaps the old one, so less than a full
    // page was left. With 30 rows and 0 to 20 in view, the next page may show 9 to 29; row 20 is
    // still in it, so the caret goes to row 29.
    if ((down && nextLast >= lastRow && last >= nextFirst) || (!down && nextFirst == 0 && nextLast >= first)) {
        toEnd();
        return;
    }
    NEHitResult hit;
    if (HitTest(kHitModeDrag, px, py, hit) != kHitText) return;
    // An extended move takes the start of the cell that was hit, not the character. The fifth
    // argument is true when the hit row is the edge row, as it is in toEnd.
    MoveCaretTo(hit.row, hit.cell, extend ? 0 : hit.character, extend, hit.row == (down ? lastRow : 0), 1, true, -1);
}

void CNEPrgViewerWnd::MoveVertically(bool down, bool extend) {
    const std::int64_t lastRow = std::max<std::int64_t>(m_data.GetTotalRows() - 1, 0);
    // On the edge row there is no further row to extend to, so the selection turns into one of
    // whole rows instead. The caret stays where it is, hence the repaint by hand; a second press
    // goes on to the normal path.
    if (extend && !m_selection.rowMode && m_selection.caretRow == (down ? lastRow : 0)) {
        m_selection.rowMode = true;
        InvalidateRowRange(m_selection.anchorRow, m_selection.caretRow);
        return;
    }
    // A caret out of view is brought into view first, so its x is known.
    if (m_rememberedX < 0 && !m_caret.valid) UpdateCaret(1, false, true, -1);
    // The caret's x is relative to the window, the remembered x to the unscrolled content. With a
    // scroll offset of 30 pixels and the caret at 50, the column kept is 80, which stays right if
    // the view scrolls sideways.
    const std::int32_t hx = m_owner ? m_owner->GetScrollPos(kViewerBarHorizontal) * GetHScrollUnit() : 0;
    const std::int64_t x = m_rememberedX >= 0 ? m_rememberedX : std::max<std::int64_t>(0, m_caret.x + hx);
    NEHitResult hit;
    if (HitTest(down ? kHitModeDown : kHitModeUp, std::int32_t(x), 0, hit) != kHitText) return;
    MoveCaretTo(hit.row, hit.cell, hit.character, extend, false, 1, true, -1);
    // Set after MoveCaretTo, so it holds whatever that call does with the field. A run of Up and
    // Down thus aims at the x it started from, even after passing shorter lines.
    m_rememberedX = x;
}

// The caret stays on its row while that row is in view. Once scrolled out, it moves to the start
// of the nearest visible row, and the selection is not extended.
void CNEPrgViewerWnd::ScrollKeepingCaret(bool down) {
    Scroll(kVerticalScroll + (down ? kScrollLineDown : kScrollLineUp), 0, true, -1);
    std::int64_t first = 0, last = 0;
    GetVisibleRowRange(first, last);
    if (m_selection.caretRow < first) MoveCaretTo(first, 0, 0, false, false, 1, true, -1);
    else if (m_selection.caretRow > last) MoveCaretTo(last, 0, 0, false, false, 1, true, -1);
}

void CNEPrgViewerWnd::GotoMatchingBracket(bool extend) {
    CWString buffer;
    std::int64_t length = 0;
    const WCHAR* text = GetCaretCellText(buffer, &length);
    const std::int64_t at = m_selection.caretChar;
    // The bracket must stand directly after the caret, at index caretChar; one just before the
    // caret is not tried. At the end of the text there is nothing to match.
    if (!text || at < 0 || at >= length) return;
    const std::int64_t match = FindMatchingBracket(text, length, at);
    if (match < 0) return;
    MoveCaretTo(m_selection.caretRow, m_selection.caretCell, match, extend, false, 1, true, -1);
}

// Direction 6 goes to the parent, 4 to the previous element of the same kind in the group, and
// other values to the next one. Elements of another kind in between are passed over.
void CNEPrgViewerWnd::GotoSiblingElement(CPrgElement* element, int direction) {
    CPrgElement* target = nullptr;
    if (element && direction == 6) {
        target = element->GetParent();
    } else if (element && element->GetGroup()) {
        const CPrgElementGroup& group = *element->GetGroup();
        const std::int64_t step = direction == 4 ? -1 : 1;
        for (std::int64_t i = element->GetIndexInGroup() + step; i >= 0 && i < group.GetCount() && !target; i += step)
            if (group.GetAt(i)->GetKind() == element->GetKind()) target = group.GetAt(i);
    }
    while (target && GetFirstDataRow(*target) < 0) target = target->GetParent();
    // A target without a data row of its own was replaced above by its nearest ancestor that has
    // one. Null therefore means no neighbour, or nothing on the way up that can hold the caret,
    // and the beep tells the user so.
    if (!target) {
        MessageBeep(kBeepInformation);
        return;
    }
    MoveCaretTo(GetFirstDataRow(*target), 0, 0, false, false, 2, true, -1);
}

namespace {

// The element of the group's subtree whose ordinal is the line, or null. Ordinals run in depth-first
// order, so of the group's numbered elements the last one at or before the line holds it in its subtree
// (a method's parameters before its body); the other subtrees are not walked.
CPrgElement* FindElementOfOrdinal(const CPrgElementGroup& group, std::int64_t line) {
    CPrgElement* holder = nullptr;
    for (std::int64_t i = 0, n = group.GetCount(); i < n; ++i) {
        CPrgElement* e = group.GetAt(i);
        const std::int64_t ordinal = e->GetOrdinal();
        // An ordinal of 0 or less marks an element without a number. It must not become the holder
        // or end the loop.
        if (ordinal <= 0) continue;
        if (ordinal == line) return e;
        if (ordinal > line) break;
        holder = e;
    }
    for (int which = 0; holder && which < 2; ++which)
        if (const CPrgElementGroup* below = holder->GetChildGroupIfAny(which))
            if (CPrgElement* found = FindElementOfOrdinal(*below, line)) return found;
    return nullptr;
}

}  // namespace

bool CNEPrgViewerWnd::GotoLine(std::int64_t lineNumber) {
    // Lines from 1 up are searched; 0 and negative numbers lead straight to the message, as does
    // an element that was found but cannot be revealed.
    CPrgElement* found = lineNumber > 0 ? FindElementOfOrdinal(m_data.GetTopGroup(), lineNumber) : nullptr;
    if (found && RevealElement(found, 0, 0, 0, 2, true, true, -1)) return true;
    ErrorBoxFormat(nullptr, u"跳转到所指定的行号 %d 失败", lineNumber);
    return false;
}

void CNEPrgViewerWnd::ZoomFont(std::int32_t steps) {
    if (!m_host || !m_setting.GetNormalFont()) return;
    const std::int32_t dpi = std::max(1, m_host->GetScreenDpiY());
    const std::int32_t pixels = std::abs(m_setting.GetNormalFont()->lfHeight);
    // Pixels are turned into points, rounded to the nearest, and stepped there. At 96 dpi a height
    // of 16 gives (1152 + 48) / 96 = 12 points, and one step up makes 13.
    std::int32_t points = (pixels * 72 + dpi / 2) / dpi + steps;
    // Neighbouring point sizes can round to the same pixel height, in which case up to two further
    // sizes are tried in the same direction. At the limits of 5 and 40 points the clamp yields the
    // same size each time, and the font stays as it is.
    for (int tries = 0; tries < 3; ++tries) {
        points = std::clamp(points, 5, 40);
        // Back to pixels, again rounded: 13 points at 96 dpi are (1248 + 36) / 72 = 17.
        const std::int32_t next = (dpi * points + 36) / 72;
        if (next > 0 && next != pixels) {
            if (m_setting.SetFontHeight(next)) ResetCaret();
            return;
        }
        points += steps < 0 ? -1 : 1;
    }
}

void CNEPrgViewerWnd::ResetFontSize() {
    m_setting.SetFontHeight(0);
    ResetCaret();
}

// --- calls into the value editors and the parameter-name tips that come later ---------------------------

void CNEPrgViewerWnd::OpenMultiLineValueEditor(std::int64_t, std::int64_t) {}

// The highest ordinal found by walking the whole tree is the limit handed to the prompt. Without a
// numbered element there is no line to go to, and no prompt appears.
void CNEPrgViewerWnd::ShowGotoLineDialog() {
    std::int64_t last = 0;
    for (const CPrgElement* e = m_data.GetTopGroup().GetCount() ? m_data.GetTopGroup().GetAt(0) : nullptr; e;
         e = e->NextInTreeOrder())
        last = std::max(last, e->GetOrdinal());
    if (!m_host || last < 1) return;
    const std::int64_t line = m_host->AskLineNumber(last);
    // A negative answer leaves the caret alone. Zero still goes to GotoLine, which reports it as a
    // failure.
    if (line >= 0) GotoLine(line);
}
