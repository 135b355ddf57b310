// The editor window and the mouse: the left-button press by hit kind, the double click, the right
// button with its context menu, the size change, the pointer shape, the hover tip's text, the link or
// name under a point, and the texts at the caret.
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <tuple>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_row_cells.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_hit_test.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/editor_text_helpers.h"
#include "model/prg_element.h"
#include "model/text_scan.h"
#include "editor/document/ne_function_table.h"
#include "plugin_api/function_processor.h"
#include "plugin_api/viewer_owner.h"
#include "ui/document_link.h"

namespace {

// The editor's text table entries the hover tip shows.
const WCHAR* TipMessage(int number) {
    switch (number) {
        case 80: return u"单击可打开值编辑器";
        case 81: return u"单击打开可供选择的值列表框";
        case 82: return u"单击可打开值编辑对话框";
        case 83: return u"单击可弹出功能菜单";
        case 84:
            return u"左键单击可开关当前行的折叠状态.\r\n右键单击可开关当前语句行参数表的折叠状态.\r\n"
                   u"Shift+右键单击可开关当前语句行包括全部子语句参数表的折叠状态.";
        case 85: return u"单击可选择当前成员的子类别";
        case 86: return u"单击可添加当前变量/参数数据类型的事件处理方法";
        case 87: return u"单击可添加基础类中定义的虚拟覆盖方法或本类及基础类中所定义事件的处理方法";
        case 88: return u"拖动可以改变当前列的宽度,拖动到当前列左侧可以改变为根据内容自动调节列宽方式.";
        default: return nullptr;
    }
}

// Everything from 0x80 up counts as a letter, which admits names in Chinese and other scripts
// without a table.
bool IsNameStart(WCHAR c) { return c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c >= 0x80; }
bool IsNameChar(WCHAR c) { return IsNameStart(c) || (c >= u'0' && c <= u'9'); }

// The word of name characters around index in text; false when there is none, it is too long or starts
// with a digit.
bool NameAround(const WCHAR* text, std::int64_t length, std::int64_t index, CWString& out) {
    // An index past the end is pulled back to length. As a walks left first, a caret just behind a
    // word still finds it: in "foo bar", index 3 gives "foo" and index 4 gives "bar".
    std::int64_t a = std::min(index, length), b = a;
    while (a > 0 && IsNameChar(text[a - 1])) --a;
    while (b < length && IsNameChar(text[b])) ++b;
    // Names of up to 64 characters pass. The digit test looks at the start of the whole run, so an
    // index inside "12ab" finds nothing, even on the letters.
    if (b == a || b - a >= 65 || !IsNameStart(text[a])) return false;
    out.AssignN(text + a, b - a);
    return true;
}

// The run of characters of one name-character class around index (0 <= index < length): [start, end).
void WordAround(const WCHAR* text, std::int64_t length, std::int64_t index, std::int64_t& start, std::int64_t& end) {
    // The character at index sets the class, whatever it is, so a run of characters that aren't
    // letters can be the result too. The caller guarantees a valid index, as text[index] is read
    // unchecked.
    const int kind = GetNameCharClass(text[index]);
    start = index;
    end = index + 1;
    while (start > 0 && GetNameCharClass(text[start - 1]) == kind) --start;
    while (end < length && GetNameCharClass(text[end]) == kind) ++end;
}

// Whether a position lies inside the selection (a row selection takes its rows whole).
bool SelectionContains(const ViewSelection& s, const RowPos& p) {
    // Tuples compare row first, then cell, then character, which is document order. That spares a
    // separate case for selections that span cells or rows.
    const auto order = [](std::int64_t row, std::int64_t cell, std::int64_t character) {
        return std::tuple(row, cell, character);
    };
    const auto a = order(s.anchorRow, s.anchorCell, s.anchorChar), c = order(s.caretRow, s.caretCell, s.caretChar);
    // In row mode cells and characters are ignored: an anchor on row 5 and a caret on row 2 take
    // in any position on rows 2 to 5.
    if (s.rowMode)
        return p.row >= std::min(s.anchorRow, s.caretRow) && p.row <= std::max(s.anchorRow, s.caretRow);
    const auto at = order(p.row, p.cell, p.character);
    // The anchor may lie behind the caret, hence min and max. Both ends are included, so a
    // position right at the selection's end counts as inside.
    return at >= std::min(a, c) && at <= std::max(a, c);
}

// The context-menu table in the form the viewer owner shows: the two records share their layout.
const CDocCommandEntry* ToDocCommandEntries(const CNEFunctionEntry* entries) {
    // The cast below reads one record type as the other, so the build has to stop if their size or
    // these member offsets drift apart.
    static_assert(sizeof(CNEFunctionEntry) == sizeof(CDocCommandEntry));
    static_assert(offsetof(CNEFunctionEntry, commandId) == offsetof(CDocCommandEntry, command));
    static_assert(offsetof(CNEFunctionEntry, submenu) == offsetof(CDocCommandEntry, submenu));
    return reinterpret_cast<const CDocCommandEntry*>(entries);
}

}  // namespace

void CNEPrgViewerWnd::OnLButtonDown(std::int32_t x, std::int32_t y, bool shift, bool ctrl) {
    DismissTips();
    // Cleared at each press, so a request to ignore a double click can't outlast the click
    // sequence it was made in.
    m_suppressDoubleClick = false;
    // Ctrl turns the press into navigation. The link or name is looked up before the caret moves,
    // and with nothing to follow the press does nothing more, leaving caret and selection alone.
    if (ctrl) {
        RowPos at;
        CWString text;
        bool isLink = false;
        if (!GetLinkOrNameAt(x, y, at, text, isLink)) return;
        NEHitResult hit;
        // The caret goes to the clicked place before the jump, but only if the point lies on the
        // text itself.
        if (HitTest(kHitModePlain, x, y, hit) == kHitText && hit.onText)
            MoveCaretTo(hit.row, hit.cell, hit.character, false, false, 0, true, -1);
        if (isLink) OpenLink(text.GetText());
        else JumpToNameAt(at, text.GetText());
        return;
    }
    NEHitResult hit;
    const int kind = HitTest(kHitModePress, x, y, hit);
    // A click on a mark leaves the selection alone, and Shift over text needs the old anchor to
    // extend from. Other presses drop the selection before their own action runs.
    if (kind != kHitMarkMargin && !(shift && kind == kHitText)) DropSelection(true);
    switch (kind) {
        case kHitText:
        case kHitLineNumber: {
            const bool byRows = kind == kHitLineNumber;
            // A press on the line-number column selects the whole row group when it stays a click.
            const RowPos previous = byRows ? RowPos{hit.row - hit.pos.subRow + hit.pos.groupRows - 1, 0, 0} : Caret();
            MoveCaretTo(hit.row, hit.cell, hit.character, shift, byRows, 0, true, -1);
            // Runs after the caret move, because the drag extends from the caret just placed. For
            // the line-number column, previous is the group's last row: row 12 with subRow 1 in a
            // group of 3 gives 12 - 1 + 3 - 1 = 13, the end of rows 11 to 13.
            if (m_host && !m_host->IsCapturingMouse()) TrackSelectionDrag(previous, UiPoint{x, y}, byRows);
            break;
        }
        case kHitFoldGlyph: ToggleRowFold(hit.pos.element, hit.pos.rowKind, 0, shift); break;
        case kHitMarkMargin:
            // The last argument tells the processor the kind of click: 0 for the left button, 1
            // for the right and 2 for a double click. Marks belong to the first row of a group, so
            // the margin beside its other rows doesn't react.
            if (hit.pos.subRow == 0) OnMarkMarginClick(hit.row, UiPoint{x, y}, 0);
            break;
        case kHitColumnEdge: TrackColumnBorder(hit); break;
        case kHitCategoryGlyph:
        case kHitEventGlyph: {
            if (!hit.pos.element) break;
            const UiRect cellRect{hit.cellLeft, std::int32_t(hit.rowTop), hit.cellRight, std::int32_t(hit.rowBottom)};
            if (kind == kHitEventGlyph) ShowEventHandlerList(*hit.pos.element, cellRect);
            else ShowMethodCategoryList(*hit.pos.element, cellRect);
            break;
        }
        default:
            if (kind >= kHitAttributeButton && hit.pos.element) {
                // Kinds below kHitInitialValueButton belong to an attribute row, where subRow is
                // the attribute's index; the later ones have no attribute and pass -1.
                const std::int64_t attribute = kind < kHitInitialValueButton ? hit.pos.subRow : -1;
                // The button takes the last 20 pixels of the cell: a cell that ends at 300 has its
                // button from 280 to 300.
                const UiRect button{hit.cellRight - 20, std::int32_t(hit.rowTop), hit.cellRight, std::int32_t(hit.rowBottom)};
                OnCellButton(kind, *hit.pos.element, attribute, button);
            }
            break;
    }
}

void CNEPrgViewerWnd::OnLButtonDblClk(std::int32_t x, std::int32_t y, bool shift, bool ctrl) {
    // The suppression lasts for one double click, so it is used up here even when Shift or Ctrl is
    // the reason for leaving.
    if (shift || ctrl || m_suppressDoubleClick) {
        m_suppressDoubleClick = false;
        return;
    }
    NEHitResult hit;
    const int kind = HitTest(kHitModePlain, x, y, hit);
    // The second press of a fast pair arrives as a double click and not as a button press, so the
    // glyph has to toggle here as well, or quick clicking would lose every other toggle. Shift is
    // false by now, as the check above returns otherwise.
    if (kind == kHitFoldGlyph) {
        ToggleRowFold(hit.pos.element, hit.pos.rowKind, 0, shift);
        return;
    }
    if (kind == kHitMarkMargin) {
        if (hit.pos.subRow == 0) OnMarkMarginClick(hit.row, UiPoint{x, y}, 2);
        return;
    }
    if (kind != kHitText || !hit.pos.element) return;
    // A flag cell toggles when the double click falls into the cell that already holds the caret;
    // if ToggleFlagCell declines, the word is selected as elsewhere.
    if (hit.row == m_selection.caretRow && hit.cell == m_selection.caretCell && ToggleFlagCell(Caret(), false)) return;
    SelectWordAt(hit);
}

// Selects the word of the hit's cell around its character and makes it the highlighted word.
void CNEPrgViewerWnd::SelectWordAt(const NEHitResult& hit) {
    std::vector<NERowCell> cells;
    BuildRowCells(hit.pos, cells, m_data.GetKind(), int(hit.cell), false, nullptr);
    if (hit.cell < 0 || hit.cell >= std::int64_t(cells.size())) return;
    const NERowCell& cell = cells[std::size_t(hit.cell)];
    const std::int64_t length = cell.text.GetLength();
    // A cell with a textSource of 0 or more isn't handled as plain text here. The test for empty
    // text also keeps the clamp below valid, since its upper bound would otherwise be -1.
    if (cell.textSource >= 0 || length == 0) return;
    const WCHAR* t = cell.text.GetText();
    // A hit behind the last character counts as the last one: with length 5, character 5 becomes
    // 4, which WordAround may read.
    const std::int64_t at = std::clamp<std::int64_t>(hit.character, 0, length - 1);
    std::int64_t start = 0, end = 0;
    WordAround(t, length, at, start, end);
    ViewSelection selection;
    selection.anchorRow = selection.caretRow = hit.row;
    selection.anchorCell = selection.caretCell = hit.cell;
    selection.anchorChar = start;
    selection.caretChar = end;
    bool redrawAll = false;
    CWString word;
    word.AssignN(t + start, end - start);
    // Compared by content, so a second double click on the same word doesn't repaint the whole
    // window.
    if (word.GetLength() > 0 && std::u16string_view(word.GetText()) != std::u16string_view(m_highlightedWord.GetText())) {
        m_highlightedWord.Assign(word.GetText());
        // Other occurrences of the word may be anywhere in view, so all is redrawn, but only when
        // highlighting is on and its two colours differ; otherwise nothing would look different.
        redrawAll = m_setting.highlight_dblclk_word &&
                    m_setting.GetColour(DRC_B_DBLCLK_WORD) != m_setting.GetColour(DRC_T_DBLCLK_WORD);
    }
    SetSelection(selection, 0, !redrawAll, -1);
    if (redrawAll && m_host) m_host->Invalidate(nullptr);
}

void CNEPrgViewerWnd::OnRButtonDown(std::int32_t x, std::int32_t y, bool shift) {
    DismissTips();
    NEHitResult hit;
    const int kind = HitTest(kHitModePlain, x, y, hit);
    if (kind == kHitFoldGlyph) {
        CPrgElement* e = hit.pos.element;
        // The left button folds the row itself, while the right one folds a statement's
        // parameters, and Shift is passed on to take in the nested statements. Rows without
        // children in group 0 have nothing to fold.
        if (e && hit.pos.rowKind == kRowStatement && e->HasChildrenInGroup(0)) FoldStatementParams(e, 0, shift);
        return;
    }
    if (kind == kHitMarkMargin) {
        if (hit.pos.subRow == 0) OnMarkMarginClick(hit.row, UiPoint{x, y}, 1);
        return;
    }
    if (kind != kHitText) return;
    // A press inside the selection keeps it, so that the menu shown when the button is released
    // can act on it. Outside it the caret moves first, and the menu then applies to the clicked
    // place.
    if (!HasSelection() || !SelectionContains(m_selection, RowPos{hit.row, hit.cell, hit.character}))
        MoveCaretTo(hit.row, hit.cell, hit.character, false, false, 0, true, -1);
}

void CNEPrgViewerWnd::OnRButtonUp(std::int32_t x, std::int32_t y) {
    NEHitResult hit;
    if (HitTest(kHitModePlain, x, y, hit) != kHitText || !m_owner || !m_host) return;
    const CNEFunctionTable& table = NEPlugin().GetFunctionTable();
    // A table with at most one entry opens no menu.
    if (table.GetCount() <= 1) return;
    const UiPoint origin = m_host->GetClientOriginOnScreen();
    // The menu takes screen coordinates and opens 2 pixels right of and below the pointer.
    m_owner->ShowDocumentCommandMenu(origin.x + x + 2, origin.y + y + 2, ToDocCommandEntries(table.GetEntries()));
}

void CNEPrgViewerWnd::OnSize() {
    if (!m_host) return;
    UpdateParamNameTips();
    NECaretPlacement placement;
    // The selection's row, cell and character stay as they are; only the caret's place on screen
    // is worked out again for the new size, and it is left alone if that fails.
    if (ComputeCaretPosition(m_selection.caretRow, m_selection.caretCell, m_selection.caretChar, m_caret.cellTextOffset,
                             0, placement))
        ApplyCaretPlacement(placement, 0, m_selection.rowMode, true, false, -1);
    if (HasSelection()) m_host->Invalidate(nullptr);
}

int CNEPrgViewerWnd::GetPointerShape(std::int32_t x, std::int32_t y, bool ctrl) {
    if (ctrl) {
        RowPos at;
        CWString text;
        bool isLink = false;
        // Uses the same lookup as a Ctrl press, so the hand appears exactly where such a press
        // would find a link or name.
        return GetLinkOrNameAt(x, y, at, text, isLink) ? kNEPointerHand : kNEPointerDefault;
    }
    NEHitResult hit;
    const int kind = HitTest(kHitModePress, x, y, hit);
    // Clickability is worked out only over the margin of a group's first row, as it gathers marks
    // and may ask plug-ins, which is too much for every pointer move.
    return PointerShapeOfHit(kind, kind == kHitMarkMargin && hit.pos.subRow == 0 && IsMarkMarginClickable(hit.row, UiPoint{x, y}));
}

int CNEPrgViewerWnd::OnTipQuery(std::int32_t x, std::int32_t y, CWString& text, std::int32_t& offset) {
    if (!m_setting.enable_mouse_tip) return 0;
    NEHitResult hit;
    const int kind = HitTest(kHitModeHover, x, y, hit);
    // Half a line plus 4 pixels: a character height of 20 gives 20 / 2 + 4 = 14.
    const std::int32_t nearOffset = std::int32_t(m_setting.GetTextMetrics().charHeight) / 2 + 4;
    text.Free();
    // Text supplied by the hit test itself goes before the fixed message of the hit kind.
    if (hit.hoverText.GetLength() > 0) {
        text.Assign(hit.hoverText.GetText());
        offset = nearOffset;
        return 1;
    }
    int message = 0;
    switch (kind) {
        case kHitText:
            if (hit.pos.element) BuildExpressionTip(hit, text);
            if (text.GetLength() > 0) offset = nearOffset;
            return text.GetLength() > 0 ? 1 : 0;
        case kHitFoldGlyph: message = 84; break;
        case kHitCategoryGlyph: message = 85; break;
        case kHitEventGlyph: message = hit.pos.element && hit.pos.element->GetKind() == kPrgKindClass ? 87 : 86; break;
        case kHitColumnEdge: message = 88; break;
        case kHitMarkMargin: return hit.pos.subRow == 0 && GetMarkMarginTip(hit.row, text) ? 1 : 0;
        default:
            if (kind >= 8 && kind <= 17) {
                // Two runs of button kinds share four messages. Kinds 9 to 12 and 14 to 17 both
                // map to k from 1 to 4, so kinds 10 and 15 each give k = 2 and message 81. Kinds 8
                // and 13 give k = 0 and no tip.
                const int k = kind <= 12 ? kind - 8 : kind - 13;
                if (k >= 1 && k <= 4) message = 79 + k;
            }
            break;
    }
    if (!message) return 0;
    text.Assign(TipMessage(message));
    // The column tip sets its own distance; the other fixed messages leave the caller's offset as
    // it came in.
    offset = message == 88 ? 10 : offset;
    return 1;
}

bool CNEPrgViewerWnd::GetLinkOrNameAt(std::int32_t x, std::int32_t y, RowPos& position, CWString& text, bool& isLink) {
    NEHitResult hit;
    isLink = false;
    if (HitTest(kHitModeHover, x, y, hit) != kHitText || !hit.pos.element) return false;
    std::vector<NERowCell> cells;
    BuildRowCells(hit.pos, cells, m_data.GetKind(), int(hit.cell), false, nullptr);
    if (hit.cell >= std::int64_t(cells.size())) return false;
    const NERowCell& cell = cells[std::size_t(hit.cell)];
    // A point behind the last character finds nothing, so the space after a line doesn't act as
    // part of its last word.
    if (cell.textSource >= 0 || hit.character >= cell.text.GetLength()) return false;
    position = RowPos{hit.row, hit.cell, hit.character};
    const WCHAR* t = cell.text.GetText();
    const std::int64_t length = cell.text.GetLength();
    const bool lineRow = hit.pos.rowKind >= kRowComment;
    const bool remarkCell = cell.columnKind == kColumnRemark || cell.columnKind == kColumnReturnRemark;
    if (remarkCell || lineRow) {
        const CPrgElement& e = *hit.pos.element;
        const bool codeLine = e.GetKind() == kPrgKindStatement || (e.GetKind() == kPrgKindTextLine && e.IsEmbeddedCodeLine());
        std::int64_t from = 0;
        bool searchLink = true;
        if (lineRow && codeLine) {
            // On a code line links are looked for only in the trailing remark, and the code before
            // it is searched for a name. A negative start means there is no remark, so the whole
            // line is code.
            from = FindLineRemarkStart(t, length);
            searchLink = from >= 0 && hit.character >= from;
        }
        if (searchLink) {
            CMMem url;
            // Inside a remark the search ends here: a word that isn't part of a link isn't taken
            // for a name. Passing t + from keeps the search from running back into the code.
            if (!GetUrlAtPosition(t + from, t + length, t + hit.character, &url)) return false;
            text.Assign(reinterpret_cast<const WCHAR*>(url.GetBlock()));
            isLink = true;
            return true;
        }
    }
    return NameAround(t, length, hit.character, text);
}

// The hover tip of text: what the platform plug-ins say about the expression there.
void CNEPrgViewerWnd::BuildExpressionTip(const NEHitResult& hit, CWString& text) {
    const RowPos at{hit.row, hit.cell, hit.character};
    if (GetExpressionTipAt(hit.pos, at, text)) return;
    // No debugger value: the description of the name under the pointer, its own name highlighted.
    ElementDescription d;
    if (DescribeNameAt(hit.pos, at, d)) BuildElementTipRichText(hit.pos.element, d, -1, false, false, text);
}

// Null means that the caret's row or cell doesn't exist. A cell whose text has another source
// gives an empty string with length 0 instead. The result points into buffer, so it lives as long
// as that stays unchanged.
const WCHAR* CNEPrgViewerWnd::GetCaretCellText(CWString& buffer, std::int64_t* length) {
    ElementRowPos pos;
    if (!m_data.FindRow(m_selection.caretRow, pos)) return nullptr;
    std::vector<NERowCell> cells;
    BuildRowCells(pos, cells, m_data.GetKind(), int(m_selection.caretCell), false, nullptr);
    if (m_selection.caretCell < 0 || m_selection.caretCell >= std::int64_t(cells.size())) return nullptr;
    NERowCell& cell = cells[std::size_t(m_selection.caretCell)];
    buffer.Free();
    if (cell.textSource < 0) buffer.Assign(cell.text.GetText());
    if (length) *length = buffer.GetLength();
    return buffer.GetText();
}

bool CNEPrgViewerWnd::GetSelectedOrCaretWord(CWString& text) {
    text.Free();
    CWString cell;
    std::int64_t length = 0;
    const WCHAR* t = GetCaretCellText(cell, &length);
    if (!t) return false;
    const ViewSelection& s = m_selection;
    if (HasSelection()) {
        // Only a selection within one cell gives a word, as the text fetched above is that of the
        // caret's cell alone.
        if (s.anchorRow != s.caretRow || s.anchorCell != s.caretCell || s.rowMode) return false;
        // Either end may come first, and both are limited to the text: characters 9 and 4 in a
        // cell of length 7 give the range 4 to 7.
        const std::int64_t a = std::clamp<std::int64_t>(std::min(s.anchorChar, s.caretChar), 0, length);
        const std::int64_t b = std::clamp<std::int64_t>(std::max(s.anchorChar, s.caretChar), 0, length);
        text.AssignN(t + a, b - a);
    } else if (!NameAround(t, length, s.caretChar, text)) {
        return false;
    }
    // A selection can take in a line break within a cell; such text is refused whole instead of
    // being cut at the break.
    for (std::int64_t i = 0; i < text.GetLength(); ++i)
        if (text.GetText()[i] == u'\n') {
            text.Free();
            return false;
        }
    return text.GetLength() > 0;
}

std::uint64_t CNEPrgViewerWnd::GetCaretElementIdOf(bool* isStatement) {
    CPrgElement* element = nullptr;
    GetCaretRowKind(&element);
    if (isStatement) *isStatement = element && element->GetKind() == kPrgKindStatement;
    // An id of 0 says that there is no element at the caret, and isStatement is then false.
    return element ? element->GetId() : 0;
}

void CNEPrgViewerWnd::ShowStateText(const WCHAR* text) {
    if (IComPluginOwner* host = GetNEPluginOwner()) host->SetStateText(text);
}

bool CNEPrgViewerWnd::OpenLink(const WCHAR* text) {
    IComPluginOwner* host = GetNEPluginOwner();
    // The host is captured by value and tested inside, so a bookmark link without a host counts as
    // not found instead of failing.
    const auto gotoBookmark = [host](const WCHAR* name) { return host && host->SearchSolutionAndGoto(name); };
    const DocumentLinkResult result = OpenDocumentLink(text, m_data.GetFileFolder(), gotoBookmark, nullptr);
    CWString status;
    switch (result) {
        case kDocumentLinkOpened: return true;
        case kDocumentLinkFileFailed:
            // The message leaves out the first 7 characters of the link, its prefix, and shows
            // just the target.
            status.Format(u"\a打开外部文件\"%s\"失败,注意外部文件链接需要使用基于本文档所处位置的相对路径.", text + 7);
            break;
        case kDocumentLinkBookmarkFailed:
            status.Format(u"\a跳转到书签\"%s\"失败或未找到具有该名称的书签", text + 7);
            break;
        // This case also takes results without a message of their own, so it allows for a null
        // text, which the cases above don't.
        default: status.Format(u"\a跳转到所指定链接地址\"%s\"失败", text ? text : u""); break;
    }
    ShowStateText(status.GetText());
    return false;
}
