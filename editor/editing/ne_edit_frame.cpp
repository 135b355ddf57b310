// The editor window's edit frame: opening an undo group, recording the selection with it, running one
// change, closing the group and refreshing the views; and the text path of typing into a cell.
#include <algorithm>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_row_cells.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/ne_doc_setting.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "editor/view/ne_row_layout.h"
#include "model/prg_element.h"
#include "ui/message_beep.h"

namespace {

// What decides whether an edit of an element moves rows or ordinals: its data rows and its children.
struct ElementShape {
    // parameters counts child group 0 and body counts child group 1. If the three numbers are
    // equal before and after an edit, SetCellText treats the change as one of text alone.
    std::int64_t rows, parameters, body;
    bool operator==(const ElementShape&) const = default;
};

ElementShape ShapeOf(const CPrgElement& e) {
    return ElementShape{GetDataRowCount(e), e.GetChildGroupCount(0), e.GetChildGroupCount(1)};
}

// The group start and end records' data: an element id, or 0 and the selection.
struct EditCaretState {
    std::int64_t elementId = 0;
    CNEPrgViewerWnd::SelectionState selection;
};
// The struct is handed to the undo log as raw bytes, so its size is part of the record's layout
// and must not change unnoticed.
static_assert(sizeof(EditCaretState) == 96);

}  // namespace

bool CNEPrgViewerWnd::BeginEdit(std::uint64_t elementId) {
    if (m_data.IsEditRefused(GetNEPluginOwner())) {
        MessageBeep(kBeepInformation);
        return false;
    }
    CDocUndoLog& log = m_data.GetUndoLog();
    // Without this test an edit started from within another would open a second group inside the
    // first.
    if (log.IsGroupOpen()) return false;
    EditCaretState state;
    state.elementId = std::int64_t(elementId);
    if (!elementId) SaveSelectionState(m_selection, state.selection);
    log.OpenGroup(&state, sizeof state);
    return true;
}

void CNEPrgViewerWnd::SaveSelectionState(const ViewSelection& selection, SelectionState& out) {
    m_data.RowPosToElementPos(RowPos{selection.caretRow, selection.caretCell, selection.caretChar}, out.caret);
    if (selection.anchorRow == selection.caretRow && selection.anchorCell == selection.caretCell &&
        selection.anchorChar == selection.caretChar)
        out.anchor = out.caret;
    else
        m_data.RowPosToElementPos(RowPos{selection.anchorRow, selection.anchorCell, selection.anchorChar}, out.anchor);
    out.rowMode = selection.rowMode ? 1 : 0;
}

bool CNEPrgViewerWnd::RunEditFrame(const std::function<void()>& change) {
    if (!BeginEdit(0)) return false;
    CDocUndoLog& log = m_data.GetUndoLog();
    const std::int64_t before = log.GetLog().GetSize();
    const std::int64_t markBefore = log.GetMark();
    // Kept so that an edit which logs nothing but moves the caret still gets its caret update at
    // the end.
    const ViewSelection selectionBefore = m_selection;
    m_editedRows = EditedRows{};
    // The selection is deleted inside the open group, so the removed text and the text that
    // replaces it are undone together.
    if (HasSelection()) {
        DeleteSelection();
        DropSelection(false);
    }
    change();
    // Asked again because the change may have closed the group itself.
    if (log.IsGroupOpen()) {
        EditCaretState state;
        SaveSelectionState(m_selection, state.selection);
        log.CloseGroup(&state, sizeof state);
    }
    // Either a different log size or a different mark counts as a change, so an edit that leaves
    // one of them equal is still noticed.
    const bool changed = log.GetLog().GetSize() != before || log.GetMark() != markBefore;
    if (changed && m_editedRows.known && !m_data.TakeChangedFlag()) {
        // Only rows of the edited elements changed: every view repaints their bands.
        for (CComNEDocViewer* viewer : m_data.GetViewers())
            if (CNEPrgViewerWnd* view = viewer->GetView()) view->RefreshRows(m_editedRows, view == this ? 1 : 0);
        if (!m_viewer) RefreshRows(m_editedRows, 1);
    } else if (changed) {
        if (m_data.TakeChangedFlag()) m_data.RenumberLines();
        m_data.RefreshViews(m_viewer, 1, true);
        if (!m_viewer) RefreshView(1, false);
    } else if (!(m_selection == selectionBefore)) {
        UpdateCaret(1, false, false, 0);
        if (m_host) m_host->Invalidate(nullptr);
    }
    m_editUndoPosition = -1;
    if (changed) MakeTipDue();
    return changed;
}

bool CNEPrgViewerWnd::InsertTextAtCaret(const WCHAR* text) {
    if (!text || !*text) return false;
    return RunEditFrame([&] {
        // The caret is read inside the frame, after the selection was deleted. A position taken
        // before RunEditFrame could lie behind text that no longer exists.
        InsertTextAt(RowPos{m_selection.caretRow, m_selection.caretCell, m_selection.caretChar}, text);
    });
}

// Inserts printable text into one cell. It rebuilds the whole cell text and hands it to
// SetCellText, which does the writing, logging and caret work.
void CNEPrgViewerWnd::InsertTextAt(const RowPos& position, const WCHAR* text) {
    ElementRowPos pos;
    if (!text || !*text || !m_data.FindRow(position.row, pos)) return;
    int count = 0;
    const int* columns = GetRowColumns(pos.rowKind, &count);
    if (position.cell < 0 || position.cell >= count) return;
    // Header rows and flag cells take only the row-making codes, which come with the line commands.
    const int cellKind = pos.rowKind >= kRowComment ? kCellLine : columns[position.cell];
    if (pos.rowKind < kRowReturnValue || cellKind > kCellLine) return;
    CPrgElement& element = *pos.element;
    const bool attributeCell = cellKind == kCellAttributeName || cellKind == kCellAttributeValue;
    // Four cases are refused: a further attribute on an element limited to one row, an attribute
    // value whose flag bit 1 is set, a remark whose lines are folded, and a lower sub-row of a
    // cell that is neither an attribute nor multi-line. The count test comes first because the
    // sub-row may lie past the last attribute.
    const bool refused =
        (attributeCell && (element.GetEditFlags() & PRG_EDIT_ONE_ROW) && element.GetAttributeCount() > 0) ||
        (cellKind == kCellAttributeValue && pos.subRow < element.GetAttributeCount() &&
         (element.GetAttributeAt(pos.subRow)->GetFlags() & 1)) ||
        (cellKind == kCellRemark && element.IsMultiLineTextFolded()) ||
        (pos.subRow != 0 && !attributeCell && !IsMultiLineCell(cellKind));
    if (refused) {
        MessageBeep(kBeepWarning);
        return;
    }
    // Printable text: tabs become blanks, other controls go except line feeds where a cell keeps them.
    CWString inserted;
    for (const WCHAR* p = text; *p; ++p) {
        if (*p == u'\t') inserted.AddChar(u' ');
        else if (*p >= 32 || (*p == u'\n' && KeepsLineFeeds(cellKind))) inserted.AddChar(*p);
    }
    // Text made up of dropped controls ends here, before a snapshot is taken or anything is
    // logged.
    if (inserted.GetLength() == 0) return;
    CWString scratch;
    CWString cellText(GetCellText(element, cellKind, pos.subRow, scratch));
    std::int64_t offset = std::clamp<std::int64_t>(position.character, 0, cellText.GetLength());
    if (IsMultiLineCell(cellKind)) {
        std::int64_t lineLength = 0;
        std::int64_t start = FindCellLine(cellText.GetText(), pos.subRow, &lineLength);
        // The caret may stand on a line the text does not have yet, so line feeds are added until
        // it exists. For "ab" and sub-row 2, two are added and the line starts at offset 4.
        while (start < 0) {
            cellText.AddChar(u'\n');
            start = FindCellLine(cellText.GetText(), pos.subRow, &lineLength);
        }
        // Limited to the line's own length, so a caret beyond its end does not spill into the next
        // line.
        offset = start + std::clamp<std::int64_t>(position.character, 0, lineLength);
    }
    CWString next;
    next.AssignN(cellText.GetText(), offset);
    next.Append(inserted.GetText());
    next.Append(cellText.GetText() + offset);
    // The first row is the caret's row less its sub-row, and the new caret offset lies behind the
    // inserted text: "X" put into "hello" at 2 gives "heXllo" with the caret at 3.
    SetCellText(next.GetText(), element, cellKind, pos.subRow, pos.row - pos.subRow, offset + inserted.GetLength(),
                position.cell);
}

// Writes the text, logs the change, notes which rows need repainting and places the caret. On
// entry character counts from the start of the whole cell text, not of a line. Returns false, with
// the caret unmoved, if LogElementChange reports no change.
bool CNEPrgViewerWnd::SetCellText(const WCHAR* text, CPrgElement& element, int cellKind, std::int64_t subRow,
                                  std::int64_t firstRow, std::int64_t character, std::int64_t cell) {
    CMMem snapshot;
    m_data.SnapshotElement(element, snapshot);
    // Shape, height and block mark are read before WriteCellText, as they cannot be recovered
    // afterwards.
    const ElementShape before = ShapeOf(element);
    const std::int32_t heightBefore = RowHeightOf(firstRow);
    const int blockMarkBefore = element.GetBlockMark();
    // A negative first row means no edit has been noted in this frame. Once one edit could not be
    // bounded, later ones in the frame stay unbounded too.
    const bool boundedSoFar = m_editedRows.first < 0 || m_editedRows.known;
    WriteCellText(element, cellKind, subRow, text);
    if (!m_data.LogElementChange(element, snapshot, element.GetKind() == kPrgKindStatement)) return false;
    // An embedded-block mark changes how the lines after it look.
    if (boundedSoFar && ShapeOf(element) == before && element.GetBlockMark() == blockMarkBefore) {
        // No count, row or ordinal moved: nothing to renumber; a changed height repaints what follows.
        m_data.TakeChangedFlag();
        // At least one row is covered: 3 rows from row 10 end at 12, and 0 rows still give 10.
        const std::int64_t last = firstRow + std::max<std::int64_t>(before.rows, 1) - 1;
        const bool grew = RowHeightOf(firstRow) != heightBefore;
        // Widened, not replaced, because one frame can write twice, as when a selection is deleted
        // and text is then inserted.
        m_editedRows.first = m_editedRows.first < 0 ? firstRow : std::min(m_editedRows.first, firstRow);
        // INT64_MAX tells RefreshRows to repaint from the first edited row to the bottom of the
        // view. It is set when the height shrinks as well as when it grows.
        m_editedRows.last = grew ? INT64_MAX : std::max(m_editedRows.last, last);
        m_editedRows.known = true;
    } else {
        m_editedRows.known = false;
        m_editedRows.first = 0;
    }
    std::int64_t row = firstRow;
    if (cellKind == kCellAttributeName || cellKind == kCellAttributeValue) {
        row += subRow;
    } else if (IsMultiLineCell(cellKind)) {
        std::int64_t lineStart = 0;
        // Turns the offset into a row and a place in that line. For "ab", line feed, "cd" and
        // offset 4, the row goes up by one, the line starts at 3 and the caret stands at 1.
        for (std::int64_t i = 0; i < character && text[i]; ++i)
            if (text[i] == u'\n') {
                ++row;
                lineStart = i + 1;
            }
        character -= lineStart;
    }
    // The caret is kept as an element position across the recount of the rows.
    ElementPos kept;
    m_data.RowPosToElementPos(RowPos{row, cell, 0}, kept);
    kept.character = character;
    if (!m_editedRows.known && m_data.TakeChangedFlag()) m_data.RenumberLines();
    // Serves as the fallback if the row could not be turned into an element position.
    RowPos caret{row, cell, character};
    if (kept.elementId) m_data.ElementPosToRowPos(kept, caret);
    MoveCaretTo(caret.row, caret.cell, caret.character, false, false, 0, false, -1);
    return true;
}

// Handles a selection within a single cell; row selections and those across cells or rows return
// false and change nothing.
bool CNEPrgViewerWnd::DeleteSelection() {
    const ViewSelection& s = m_selection;
    if (!HasSelection() || s.rowMode || s.anchorRow != s.caretRow || s.anchorCell != s.caretCell) return false;
    ElementRowPos pos;
    if (!m_data.FindRow(s.caretRow, pos)) return false;
    int count = 0;
    const int* columns = GetRowColumns(pos.rowKind, &count);
    if (s.caretCell < 0 || s.caretCell >= count || pos.rowKind < kRowReturnValue) return false;
    const int cellKind = pos.rowKind >= kRowComment ? kCellLine : columns[s.caretCell];
    CWString scratch;
    CWString text(GetCellText(*pos.element, cellKind, pos.subRow, scratch));
    // base and limit bound the part that may be cut: the whole text, or the one line at the
    // sub-row in a multi-line cell.
    std::int64_t base = 0, limit = text.GetLength();
    if (IsMultiLineCell(cellKind)) {
        base = FindCellLine(text.GetText(), pos.subRow, &limit);
        if (base < 0) return false;
    }
    // The ends are put in order first, so the direction of selecting does not matter. In "abcdefg"
    // with anchor 5 and caret 2, "cde" goes, "abfg" remains and the caret stands at 2.
    const std::int64_t a = base + std::clamp<std::int64_t>(std::min(s.anchorChar, s.caretChar), 0, limit);
    const std::int64_t b = base + std::clamp<std::int64_t>(std::max(s.anchorChar, s.caretChar), 0, limit);
    if (a == b) return false;
    CWString next;
    next.AssignN(text.GetText(), a);
    next.Append(text.GetText() + b);
    return SetCellText(next.GetText(), *pos.element, cellKind, pos.subRow, pos.row - pos.subRow, a, s.caretCell);
}

void CNEPrgViewerWnd::OnChar(WCHAR character) {
    if (character < 32 && character != u'\t') return;  // the control codes come with the line commands
    const WCHAR text[2] = {character == u'\t' ? u' ' : character, 0};
    InsertTextAtCaret(text);
}

std::int32_t CNEPrgViewerWnd::RowHeightOf(std::int64_t row) {
    ElementRowPos pos;
    // Without a host or for an unknown row the height is 0. SetCellText then compares 0 with 0 in
    // a window without a host and sees no change of height.
    if (!m_host || !m_data.FindRow(row, pos)) return 0;
    return RowHeight(pos, m_host->GetViewSize().cx);
}

void CNEPrgViewerWnd::RefreshRows(const EditedRows& rows, int showMode) {
    if (!m_host) return;
    // The caret is updated first, before the area to repaint is worked out, because showing it may
    // scroll the view and move the rows.
    UpdateCaret(showMode, true, true, -1);
    if (rows.last != INT64_MAX) {
        InvalidateRowRange(rows.first, rows.last);
        return;
    }
    // A height changed: everything from the first edited row down.
    const std::int64_t top = GetRowTop(rows.first);
    if (top == -2) return;
    const UiSize client = m_host->GetViewSize();
    // A first row that starts above the view is cut to 0, so the rectangle begins at the view's
    // top edge.
    const UiRect below{0, std::int32_t(std::max<std::int64_t>(top, 0)), client.cx, client.cy};
    m_host->Invalidate(&below);
}
