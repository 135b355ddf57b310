// The editor window's caret and selection: clamping positions, moving the caret with or without the
// anchor, applying a computed placement with the least repainting, revealing an element, and focus.
#include <algorithm>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_row_cells.h"
#include "editor/ne_colour_table.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_block_lines.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_renderer.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/prg_element.h"
#include "plugin_api/viewer_owner.h"

namespace {

// Places the caret and selection in two steps: a target position is first turned into a placement,
// then the placement is committed. MoveCaretTo and UpdateCaret ask ComputeCaretPosition for the
// placement and hand it to ApplyCaretPlacement, while SetSelection and RevealElement go through
// MoveCaretTo. The position is held twice: m_selection has caret and anchor, m_caret has the
// element, column and geometry behind the caret. ApplyCaretPlacement compares the new placement
// with both before it overwrites them, and that difference decides which strips of the window are
// repainted. If ComputeCaretPosition fails, neither is committed.
constexpr std::uint64_t kTipDelay = 200;

bool IsButtonColumn(int column) { return column == 2 || column == 5 || column == 9; }

// The caret row's band: a table row's caret-line colour reaches the cell gap below its text.
UiRect CaretBandRect(const NECaretPlacement& p, std::int32_t width, std::int32_t cellGap) {
    // With rowTop 40, lineBottom 59 and a gap of 4, a row kind below kRowComment gives a band from
    // 40 to 64, and the other kinds one from 40 to 60. Callers pass the gap already scaled.
    const std::int32_t below = p.rowKind < kRowComment ? cellGap : 0;
    return UiRect{0, std::int32_t(p.rowTop), width, std::int32_t(p.lineBottom + 1 + below)};
}

}  // namespace

std::int32_t CNEPrgViewerWnd::TextOrigin() const {
    // A line number column 40 wide puts the origin at 88.
    return std::int32_t(m_setting.GetTextMetrics().lineNumberColWidth) + 48;
}

void CNEPrgViewerWnd::MakeTipDue() {
    // Each call moves the due time on from the current tick, so at tick 5000 it becomes 5200
    // whatever was set before. With the setting off or no host, the old due time stays.
    if (m_setting.enable_param_name_tip && m_host) m_tipDueTick = m_host->GetTick() + kTipDelay;
}

// Brings a position into the document and returns true if it had to be corrected. Row, cell and
// character are checked in that order, because the valid range of each depends on the one before.
bool CNEPrgViewerWnd::ClampPosition(RowPos& position) {
    const std::int64_t rows = m_data.GetTotalRows();
    ElementRowPos pos;
    if (position.row < 0 || position.row >= rows || !m_data.FindRow(position.row, pos)) {
        // A bad row, even a negative one, goes to the start of the last row rather than to the
        // nearest valid one: with 10 rows, row 12 and row -1 both become row 9, cell 0, character
        // 0. With no rows the result is row 0.
        position = RowPos{std::max<std::int64_t>(rows - 1, 0), 0, 0};
        return true;
    }
    std::vector<NERowCell> cells;
    BuildRowCells(pos, cells, m_data.GetKind(), -1, false, nullptr);
    bool changed = false;
    // A row without cells still yields 0, so the clamp range below is never inverted.
    const std::int64_t lastCell = std::max<std::int64_t>(std::int64_t(cells.size()) - 1, 0);
    if (position.cell > lastCell || position.cell < 0) {
        position.cell = std::clamp<std::int64_t>(position.cell, 0, lastCell);
        changed = true;
    }
    // Measured on the cell after clamping. A cell whose textSource is 0 or more counts as length
    // 0, so only character 0 is valid there.
    const std::int64_t length = position.cell < std::int64_t(cells.size()) && cells[std::size_t(position.cell)].textSource < 0
                                    ? cells[std::size_t(position.cell)].text.GetLength()
                                    : 0;
    // A character equal to the length is allowed, which is the position after the last one: a text
    // of 5 accepts 0 to 5.
    if (position.character > length || position.character < 0) {
        position.character = std::clamp<std::int64_t>(position.character, 0, length);
        changed = true;
    }
    return changed;
}

// Writes the caret and, unless keepAnchor is set, puts the anchor on the same spot, which
// collapses the selection. The rowMode argument counts only when the anchor is kept; otherwise row
// mode is switched off.
void CNEPrgViewerWnd::SetCaretAndAnchor(const RowPos& position, bool keepAnchor, bool rowMode, bool redraw) {
    const ViewSelection old = m_selection;
    if (keepAnchor) {
        m_selection.rowMode = rowMode;
    } else {
        m_selection.anchorRow = position.row;
        m_selection.anchorCell = position.cell;
        m_selection.anchorChar = position.character;
        m_selection.rowMode = false;
    }
    m_selection.caretRow = position.row;
    m_selection.caretCell = position.cell;
    m_selection.caretChar = position.character;
    if (!redraw || m_selection == old) return;
    const bool wasEmpty = old.IsEmpty(), isEmpty = m_selection.IsEmpty();
    // A new selection repaints from anchor to caret. An existing one repaints only the rows the
    // caret crossed, since the rest keep their state: anchor 3 with the caret going from 8 to 6
    // repaints 6 to 8. A dropped one repaints its old extent.
    if (wasEmpty && !isEmpty) InvalidateRowRange(m_selection.anchorRow, m_selection.caretRow);
    else if (!wasEmpty && !isEmpty) {
        if (old.caretRow != m_selection.caretRow || old.caretCell != m_selection.caretCell ||
            old.caretChar != m_selection.caretChar || old.rowMode != m_selection.rowMode)
            InvalidateRowRange(old.caretRow, m_selection.caretRow);
    } else if (!wasEmpty && isEmpty) {
        InvalidateRowRange(old.anchorRow, old.caretRow);
    }
}

void CNEPrgViewerWnd::DropSelection(bool redraw) {
    bool fullRedraw = false;
    if (m_highlightedWord.GetLength() > 0) {
        m_highlightedWord.Free();
        // Forgetting the word changes the picture only if the highlight is enabled and its two
        // colours differ, so otherwise the full repaint is spared.
        fullRedraw = m_setting.highlight_dblclk_word &&
                     m_setting.GetColour(DRC_B_DBLCLK_WORD) != m_setting.GetColour(DRC_T_DBLCLK_WORD);
    }
    const RowPos caret{m_selection.caretRow, m_selection.caretCell, m_selection.caretChar};
    if (!redraw) {
        SetCaretAndAnchor(caret, false, false, false);
        return;
    }
    // The row range repaint is skipped when the whole window is invalidated just below.
    if (HasSelection()) SetCaretAndAnchor(caret, false, false, !fullRedraw);
    if (fullRedraw && m_host) m_host->Invalidate(nullptr);
}

// The fold button of a statement with operands shows while the caret is on the statement or on one of
// its operands: repaints that button's column on the rows from the element's owner down to the element.
void CNEPrgViewerWnd::InvalidateCaretFoldButton(std::uint64_t elementId) {
    const CPrgElement* element = elementId ? m_data.FindElementById(elementId) : nullptr;
    if (!element || element->GetDisplayRow() < 0) return;
    const CPrgElement* owner = element->IsInParentGroup0() ? element->GetParent() : nullptr;
    // An element that is not an operand, or whose owner has no row, repaints only its own row.
    const std::int64_t from = owner && owner->GetDisplayRow() >= 0 ? owner->GetDisplayRow() : element->GetDisplayRow();
    const std::int32_t n = std::int32_t(m_setting.GetTextMetrics().lineNumberColWidth);
    // With a line number column of 40 this is the strip from 66 to 82, which ends 6 before the
    // text origin.
    InvalidateRowRange(from, element->GetDisplayRow(), n + 26, n + 42);
}

// With the caret at character 0 of a statement with a block, that block's lines take the current
// block's colour (a painted row asks the caret's element and character), when that colour differs.
const CPrgElement* CNEPrgViewerWnd::CurrentBlockStatement() {
    const int mode = m_setting.body_block_line_draw_mode;
    const COLORREF current = m_setting.GetColour(DRC_SL_CURRENT_FLOW_LINE);
    // The colour must match both the odd and the even line colour to make the repaint pointless;
    // matching just one is not enough.
    if ((mode != CNEDocSetting::kBlockLineNormal && mode != CNEDocSetting::kBlockLineBar) ||
        (current == m_setting.GetColour(DRC_SL_ODD_FLOW_LINE) && current == m_setting.GetColour(DRC_SL_EVEN_FLOW_LINE)))
        return nullptr;
    if (m_selection.caretChar != 0 || !m_caret.elementId) return nullptr;
    const CPrgElement* e = m_data.FindElementById(m_caret.elementId);
    return e && e->GetKind() == kPrgKindStatement && e->HasChildrenInGroup(1) ? e : nullptr;
}

// Repaints a statement's block lines: the columns they stand in, on the rows below the statement down to
// the last row its line reaches. Nothing else on those rows depends on the current block.
void CNEPrgViewerWnd::InvalidateBlockLineRows(std::uint64_t statementId) {
    const CPrgElement* statement = statementId ? m_data.FindElementById(statementId) : nullptr;
    const std::int64_t row = statement ? statement->GetDisplayRow() : -1;
    const CPrgElement* last = row >= 0 ? FindLastShownDescendant(*statement, false) : nullptr;
    const std::int64_t lastRow = last ? LastOwnRow(*last) : -1;
    // Also catches an unknown or hidden statement: row and lastRow are then both -1. Past this
    // point statement is not null.
    if (lastRow <= row) return;
    const std::int32_t h = m_owner ? m_owner->GetScrollPos(kViewerBarHorizontal) : 0;
    // The scroll position shifts the columns to the left: position 3 with a unit of 8 gives an
    // offset of -24.
    const auto [left, right] = BlockLineColumns(Layout(), *statement, -h * GetHScrollUnit());
    InvalidateRowRange(row + 1, lastRow, left, right);
}

// Keeps the id and a copy of the name as they are when the caret arrives in a declaration's name
// cell. Any other cell clears both, so an id of 0 means that the caret is not in such a cell.
void CNEPrgViewerWnd::RememberEnteredName(const RowPos& caret) {
    CNEPrgDocData::CaretCellInfo info{};
    const bool nameCell = m_data.GetCaretCellInfo(caret.row, caret.cell, info) && info.element &&
                          IsDeclarationRow(info.rowKind) && info.columnKind == kColumnName;
    m_enteredNameElementId = nameCell ? info.element->GetId() : 0;
    if (nameCell) m_enteredName.Assign(info.element->GetName());
    else m_enteredName.Free();
}

// Commits a computed placement. A selMode of 1 keeps the anchor, 2 drops a selection even if the
// caret stays put, and 0 leaves the selection alone unless the position changes, in which case it
// collapses. A navigate value of -1 records no navigation position.
void CNEPrgViewerWnd::ApplyCaretPlacement(const NECaretPlacement& placement, int selMode, bool rowMode, bool redraw,
                                          bool notifyTips, std::int64_t navigate) {
    // Both copies are taken before anything is overwritten, because the tip, selection and repaint
    // decisions below compare against them.
    const NECaretPlacement old = m_caret;
    const RowPos oldCaret{m_selection.caretRow, m_selection.caretCell, m_selection.caretChar};
    bool fullRedraw = false;
    // A changed text offset cannot be handled by repainting strips, so the whole window is
    // invalidated.
    if (placement.cellTextOffset != m_caret.cellTextOffset) fullRedraw = true;
    if (m_highlightedWord.GetLength() > 0 && selMode != 1) {
        m_highlightedWord.Free();
        fullRedraw = fullRedraw || (m_setting.highlight_dblclk_word &&
                                    m_setting.GetColour(DRC_B_DBLCLK_WORD) != m_setting.GetColour(DRC_T_DBLCLK_WORD));
    }
    const bool sameParameterLine = placement.parameterOwnerId == old.parameterOwnerId;
    // Within the same parameter owner, the tip time is also renewed when the caret line moves
    // vertically or becomes valid or invalid.
    if (placement.elementId != old.elementId || !sameParameterLine ||
        (placement.parameterOwnerId && (placement.valid != old.valid || placement.rowTop != old.rowTop)))
        MakeTipDue();
    const bool rowChanged = placement.row != oldCaret.row;
    const bool rowOrCell = rowChanged || placement.cell != oldCaret.cell;
    const bool charChanged = placement.character != oldCaret.character;
    // The fields valid, rowTop and lineBottom are not copied here. The placement itself goes to
    // SetCaretPoint further down.
    m_caret.cellTextOffset = placement.cellTextOffset;
    m_caret.lineNumber = placement.lineNumber;
    m_caret.elementId = placement.elementId;
    m_caret.parameterOwnerId = placement.parameterOwnerId;
    m_caret.rowKind = placement.rowKind;
    m_caret.columnKind = placement.columnKind;
    m_caret.row = placement.row;
    m_caret.cell = placement.cell;
    m_caret.character = placement.character;
    // Every applied placement resets this, so a caller that wants to keep a remembered x has to
    // set it after the call.
    m_rememberedX = -1;
    const RowPos next{placement.row, placement.cell, placement.character};
    const bool partialRedraw = redraw && !fullRedraw;
    if (rowOrCell) {
        DismissTips();
        // While this action runs, m_selection still holds the cell being left, though m_caret
        // already describes the new one. Moving SetCaretAndAnchor above it would change what the
        // action finds in m_selection.
        if (notifyTips && !m_data.IsEditRefused(GetNEPluginOwner()) && !m_data.GetUndoLog().IsGroupOpen())
            DoEditAction(6);
        SetCaretAndAnchor(next, selMode == 1, rowMode, partialRedraw);
        // A move inside the same cell skips the tips, the edit action and the remembered name;
        // only the selection is updated.
        RememberEnteredName(next);
    } else if (charChanged || (selMode == 1 && rowMode != m_selection.rowMode) || (selMode == 2 && HasSelection())) {
        SetCaretAndAnchor(next, selMode == 1, rowMode, partialRedraw);
    }
    SetCaretPoint(placement.valid ? &placement : nullptr, true);
    if (redraw && m_host) {
        if (fullRedraw) {
            m_host->Invalidate(nullptr);
            const CPrgElement* block = CurrentBlockStatement();
            // Must be brought up to date on a full repaint too, or the next partial one would
            // compare against a block that is no longer shown as current. Without redraw it is
            // left alone, so it still names the block last painted as current.
            m_shownCurrentBlockId = block ? block->GetId() : 0;
        } else {
            // The current block's lines change colour: the rows of the block shown so and of the new one.
            const CPrgElement* block = CurrentBlockStatement();
            const std::uint64_t blockId = block ? block->GetId() : 0;
            if (blockId != m_shownCurrentBlockId) {
                // Either id may be 0, for which the call does nothing.
                InvalidateBlockLineRows(m_shownCurrentBlockId);
                InvalidateBlockLineRows(blockId);
                m_shownCurrentBlockId = blockId;
            }
            {
                // Only needed if the caret leaves or enters a statement row.
                if (placement.elementId != old.elementId &&
                    (old.rowKind == kRowStatement || placement.rowKind == kRowStatement)) {
                    InvalidateCaretFoldButton(old.elementId);
                    InvalidateCaretFoldButton(placement.elementId);
                }
                const bool bandChanged = old.valid != placement.valid || old.rowTop != placement.rowTop ||
                                         old.lineBottom != placement.lineBottom;
                const auto band = [&](const NECaretPlacement& p) {
                    if (!p.valid) return;
                    const UiRect r = CaretBandRect(p, m_host->GetViewSize().cx, Layout().Scaled(m_setting.cell_gap_height));
                    m_host->Invalidate(&r);
                };
                // Both bands are invalidated, the old one to remove the line colour and the new
                // one to draw it.
                if (m_setting.caret_line_back_enabled && bandChanged) {
                    band(old);
                    // Moving between two button columns of one row leaves the band where it was,
                    // so the test above does not catch it and the row is repainted here.
                    band(placement);
                } else if (!rowChanged && placement.cell != oldCaret.cell && IsButtonColumn(old.columnKind) &&
                           IsButtonColumn(placement.columnKind)) {
                    band(placement);
                } else if (m_setting.highlight_enclose_bracket) {
                    band(old);
                }
            }
        }
    }
    if ((rowOrCell || charChanged) && m_host) {
        m_caretMoveTick = m_host->GetTick();
        m_moveFlags |= 1u;
        // Flags accumulate by OR: a move to another row sets both bits, giving 3, and a later move
        // within that row does not take the second bit away.
        if (rowChanged) m_moveFlags |= 2u;
    }
    if (navigate != -1 && m_caret.elementId && m_owner)
        m_owner->RecordNavigationPosition(std::int64_t(m_caret.elementId), std::int64_t(m_caret.lineNumber), navigate,
                                          rowOrCell);
}

void CNEPrgViewerWnd::MoveCaretTo(std::int64_t row, std::int64_t cell, std::int64_t character, bool extend,
                                  bool rowMode, int showMode, bool redraw, std::int64_t navigate) {
    const bool same = row == m_selection.caretRow && cell == m_selection.caretCell && character == m_selection.caretChar;
    // Nothing would change, neither position nor selection, so the caret is at most shown again.
    // This path records no navigation, renews no tip time and sets no move flags.
    if (same && ((extend && rowMode == m_selection.rowMode) || (!extend && !HasSelection()))) {
        if (showMode) {
            NECaretPlacement placement;
            ComputeCaretPosition(row, cell, character, m_caret.cellTextOffset, showMode, placement);
            SetCaretPoint(placement.valid ? &placement : nullptr, true);
        }
        return;
    }
    const bool stays = row == m_selection.caretRow && cell == m_selection.caretCell;
    NECaretPlacement placement;
    // The present text offset belongs to the current cell, so a move to another cell starts from
    // 0.
    if (!ComputeCaretPosition(row, cell, character, stays ? m_caret.cellTextOffset : 0, showMode, placement)) return;
    ApplyCaretPlacement(placement, extend ? 1 : 2, rowMode, redraw, true, navigate);
}

void CNEPrgViewerWnd::UpdateCaret(int showMode, bool dropSelection, bool redraw, std::int64_t navigate) {
    NECaretPlacement placement;
    if (!ComputeCaretPosition(m_selection.caretRow, m_selection.caretCell, m_selection.caretChar,
                              m_caret.cellTextOffset, showMode, placement))
        return;
    // Passing 0 keeps the selection if the recomputed position equals the old one. If the caret
    // lands elsewhere the selection has collapsed, and the next line returns.
    ApplyCaretPlacement(placement, 0, m_selection.rowMode, redraw, false, navigate);
    if (!HasSelection()) return;
    if (dropSelection) {
        DropSelection(redraw);
        return;
    }
    RowPos anchor{m_selection.anchorRow, m_selection.anchorCell, m_selection.anchorChar};
    // The caret has just been recomputed but the anchor has not, so it may lie outside the
    // document: anchor row 20 with 15 rows left becomes row 14.
    if (!ClampPosition(anchor)) return;
    m_selection.anchorRow = anchor.row;
    m_selection.anchorCell = anchor.cell;
    m_selection.anchorChar = anchor.character;
    if (redraw && m_host) m_host->Invalidate(nullptr);
}

void CNEPrgViewerWnd::SetSelection(const ViewSelection& selection, int showMode, bool redraw, std::int64_t navigate) {
    RowPos anchor{selection.anchorRow, selection.anchorCell, selection.anchorChar};
    // An empty selection needs no clamped anchor, since the move below does not extend and sets
    // the anchor to the caret.
    if (!selection.IsEmpty()) ClampPosition(anchor);
    const bool anchorChanged = anchor.row != m_selection.anchorRow || anchor.cell != m_selection.anchorCell ||
                               anchor.character != m_selection.anchorChar;
    // The anchor has to be stored before the move, because an extending move keeps whatever anchor
    // it finds.
    if (anchorChanged) {
        m_selection.anchorRow = anchor.row;
        m_selection.anchorCell = anchor.cell;
        m_selection.anchorChar = anchor.character;
    }
    // Partial repainting assumes an unmoved anchor, so it is turned off when the anchor changed
    // and the whole window is invalidated afterwards.
    MoveCaretTo(selection.caretRow, selection.caretCell, selection.caretChar, !selection.IsEmpty(), selection.rowMode,
                showMode, redraw && !anchorChanged, navigate);
    if (anchorChanged && redraw && m_host) m_host->Invalidate(nullptr);
}

// Unfolds the folds that hide the element: its own method fold for a later row, the run of constants or
// variables it belongs to, and every enclosing block or fold. True when anything unfolded.
bool CNEPrgViewerWnd::UnfoldToShow(CPrgElement& element, std::int64_t rowOffset) {
    bool unfolded = false;
    // Only a bit that was really set counts as unfolding, so the caller does not renumber lines
    // for nothing.
    const auto clear = [&](CPrgElement& e, std::uint32_t bit) {
        if (!(e.GetEditFlags() & bit)) return;
        e.SetEditFlags(e.GetEditFlags() & ~bit);
        unfolded = true;
    };
    // Stands before the early return because a folded method can have a first row of its own while
    // its later rows are hidden.
    if (element.GetKind() == kPrgKindMethod && rowOffset > 0) clear(element, PRG_EDIT_FOLDED);
    if (GetFirstDataRow(element) >= 0 || element.IsInParentGroup0()) return unfolded;
    if (element.GetKind() == kPrgKindConstant || element.GetKind() == kPrgKindVariable) {
        CPrgElement* opener = &element;
        // The collapse bit is read from the first element of the run. For adjacent variables A, B
        // and C with C as the target, the walk ends at A.
        for (CPrgElement* p = opener->GetPrevSibling(); p && p->GetKind() == element.GetKind(); p = p->GetPrevSibling())
            opener = p;
        clear(*opener, PRG_EDIT_RUN_COLLAPSED);
    }
    for (CPrgElement* a = element.GetParent(); a; a = a->GetParent()) {
        if (a->GetKind() == kPrgKindStatement) {
            if (!a->IsInParentGroup0()) clear(*a, PRG_EDIT_BLOCK_COLLAPSED);
        } else {
            clear(*a, PRG_EDIT_FOLDED);
        }
        // An ancestor that has a row and carries neither bit is itself visible, so nothing above
        // it can be hiding the element and the climb ends.
        if (GetFirstDataRow(*a) >= 0 && !(a->GetEditFlags() & (PRG_EDIT_FOLDED | PRG_EDIT_BLOCK_COLLAPSED))) break;
    }
    return unfolded;
}

bool CNEPrgViewerWnd::RevealElement(CPrgElement* element, std::int64_t rowOffset, std::int64_t cell,
                                    std::int64_t character, int showMode, bool unfold, bool redraw,
                                    std::int64_t navigate) {
    if (!element) return false;
    if (unfold && UnfoldToShow(*element, rowOffset)) {
        // Has to come before the row lookup below, since unfolding changes which rows exist and
        // how they are numbered.
        m_data.RenumberChangedLines();
        m_data.RefreshViews(nullptr, 0, true);
    }
    // If the element still has no row, the nearest ancestor with one stands in for it.
    const CPrgElement* shown = element;
    while (shown && GetFirstDataRow(*shown) < 0) shown = shown->GetParent();
    if (!shown) return false;
    // The offset counts within the element's own rows and is dropped for an ancestor: first row 12
    // with offset 2 gives 14, but an ancestor at row 9 gives 9.
    const std::int64_t row = GetFirstDataRow(*shown) + (shown == element ? rowOffset : 0);
    MoveCaretTo(row, cell, character, false, false, showMode, redraw, navigate);
    return true;
}

// Goes to the first row and cell 0 of the element, unfolding as needed. An id of 0 or one that is
// not found gives false.
bool CNEPrgViewerWnd::RevealElementById(std::uint64_t id, std::int64_t character, int showMode, bool redraw,
                                        std::int64_t navigate) {
    CPrgElement* element = id ? m_data.FindElementById(id) : nullptr;
    return element && RevealElement(element, 0, 0, character, showMode, true, redraw, navigate);
}

void CNEPrgViewerWnd::InvalidateCaretBand() {
    if (!m_host || !m_caret.valid) return;
    const UiRect band = CaretBandRect(m_caret, m_host->GetViewSize().cx, Layout().Scaled(m_setting.cell_gap_height));
    m_host->Invalidate(&band);
}

// Returns -1 and a null element when the caret's row is not found; the element pointer may be
// omitted.
int CNEPrgViewerWnd::GetCaretRowKind(CPrgElement** element) {
    ElementRowPos pos;
    const bool found = m_data.FindRow(m_selection.caretRow, pos);
    if (element) *element = found ? pos.element : nullptr;
    return found ? int(pos.rowKind) : -1;
}

void CNEPrgViewerWnd::OnFocusLost(bool toOwnWindow) {
    if (!m_host) return;
    m_host->DestroyCaret();
    m_caretShown = false;
    HideParamTip();
    // When focus stays within the own window, the automatic list, the remaining tips and the due
    // time are kept; only the caret and the parameter tip go.
    if (toOwnWindow) return;
    CloseAutoTipList();
    m_paramTips.DestroyAll();
    m_tipDueTick = 0;
}
