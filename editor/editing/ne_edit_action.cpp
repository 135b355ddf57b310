// Edit actions and undo groups of the editor window: opening a group with the selection it starts
// from, running one action inside it, merging consecutive typing into one step, closing the group
// with the selection it ends with, and the refresh after the edit.
#include <cstring>

#include "editor/document/ne_com_lib_plugin.h"
#include "editor/editing/ne_edit_caret_state.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/editing/ne_generated_methods.h"
#include "editor/editing/ne_table_folds.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_viewer_window_host.h"
#include "ui/message_beep.h"

namespace {

// Actions that work on the selection as it is; every other action deletes it first.
bool KeepsSelection(int action) { return action >= 1 && action <= 6 && action != 5; }

bool SamePosition(const RowPos& a, const RowPos& b) {
    return a.row == b.row && a.cell == b.cell && a.character == b.character;
}

}  // namespace

// Answers false in two cases: with a beep when the document refuses edits, and silently when a
// group is already open, so groups do not nest. After false the caller must not change the
// document.
bool CNEPrgViewerWnd::BeginEdit(std::uint64_t elementId) {
    if (m_data.IsEditRefused(GetNEPluginOwner())) {
        MessageBeep(kBeepInformation);
        return false;
    }
    CDocUndoLog& log = m_data.GetUndoLog();
    if (log.IsGroupOpen()) return false;
    EditCaretState state;
    state.elementId = std::int64_t(elementId);
    // With an element id the selection part keeps its defaults; id 0 tells undo to use the saved
    // selection.
    if (!elementId) SaveSelectionState(m_selection, state.selection);
    log.OpenGroup(&state, sizeof state);
    return true;
}

void CNEPrgViewerWnd::EndEditGroup(bool merge, std::uint64_t elementId) {
    CDocUndoLog& log = m_data.GetUndoLog();
    if (!log.IsGroupOpen()) return;
    EditCaretState state;
    state.elementId = std::int64_t(elementId);
    if (!elementId) SaveSelectionState(m_selection, state.selection);
    log.CloseGroup(&state, sizeof state, merge);
}

void CNEPrgViewerWnd::SaveSelectionState(const ViewSelection& selection, SelectionState& out) {
    m_data.RowPosToElementPos(RowPos{selection.caretRow, selection.caretCell, selection.caretChar}, out.caret);
    // For a collapsed selection the anchor is a copy of the caret, which lets
    // RestoreSelectionState recognise the case by comparing bytes and convert one position instead
    // of two.
    if (selection.anchorRow == selection.caretRow && selection.anchorCell == selection.caretCell &&
        selection.anchorChar == selection.caretChar)
        out.anchor = out.caret;
    else
        m_data.RowPosToElementPos(RowPos{selection.anchorRow, selection.anchorCell, selection.anchorChar}, out.anchor);
    out.rowMode = selection.rowMode ? 1 : 0;
}

bool CNEPrgViewerWnd::RestoreSelectionState(const SelectionState& state, ViewSelection& out) {
    out.rowMode = state.rowMode != 0;
    RowPos caret;
    // Without a usable caret the positions in out are left alone, though its row mode has already
    // been set.
    if (!state.caret.elementId || !m_data.ElementPosToRowPos(state.caret, caret)) return false;
    out.caretRow = caret.row;
    out.caretCell = caret.cell;
    out.caretChar = caret.character;
    // The anchor starts out equal to the caret, so a missing anchor element gives a collapsed
    // selection together with a false result.
    RowPos anchor = caret;
    const bool same = std::memcmp(&state.anchor, &state.caret, sizeof state.caret) == 0;
    const bool converted = same || (state.anchor.elementId && m_data.ElementPosToRowPos(state.anchor, anchor));
    out.anchorRow = anchor.row;
    out.anchorCell = anchor.cell;
    out.anchorChar = anchor.character;
    return converted;
}

CNEPrgViewerWnd::EditStart CNEPrgViewerWnd::StartEdit(bool rows) {
    // Call after BeginEdit: the pending length noted here is what FinishEdit compares with to see
    // whether the edit logged anything.
    EditStart start{m_data.GetUndoLog().GetPendingLength(), m_selection};
    if (rows && m_selection.IsEmpty()) {
        m_selection.rowMode = true;
        // The switch to row mode is copied into the start selection too. Otherwise FinishEdit
        // would take it for a selection change made by the action.
        start.selection = m_selection;
    }
    m_editedRows = EditedRows{};
    return start;
}

bool CNEPrgViewerWnd::DeleteSelectionForEdit() {
    if (!HasSelection()) return false;
    const std::int64_t before = m_data.GetUndoLog().GetPendingLength();
    DeleteSelection();
    DropSelection(false);
    // Tells whether something was logged, not whether a selection existed. A selection that could
    // not be deleted is still dropped but gives false.
    return m_data.GetUndoLog().GetPendingLength() != before;
}

bool CNEPrgViewerWnd::FinishEdit(const EditStart& start, bool merge, int revealMode, bool tidy) {
    CDocUndoLog& log = m_data.GetUndoLog();
    // Must be worked out before EndEditGroup, since afterwards no group is open and the test would
    // come out false.
    const bool changed = log.IsGroupOpen() && log.GetPendingLength() != start.pending;
    EndEditGroup(merge, 0);
    if (changed) RefreshAfterChange(revealMode, tidy);
    else if (!(m_selection == start.selection)) {
        UpdateCaret(revealMode, false, false, 0);
        if (m_host) m_host->Invalidate(nullptr);
    }
    // Cleared after each edit. DoEditAction sets it again for typing, so another edit in between
    // ends the run of typing that can merge.
    m_lastTypingMark = TypingMark{};
    if (changed) MakeTipDue();
    return changed;
}

void CNEPrgViewerWnd::RefreshAfterChange(int revealMode, bool tidy) {
    // The changed flag is taken just when the edited rows are known. If it was set, rows have
    // moved after all and the full refresh below is needed.
    if (m_editedRows.known && !m_data.TakeChangedFlag()) {
        // Only texts of the edited elements changed: every view repaints their bands.
        for (CComNEDocViewer* viewer : m_data.GetViewers())
            if (CNEPrgViewerWnd* view = viewer->GetView()) view->RefreshRows(m_editedRows, view == this ? revealMode : 0);
        if (!m_viewer) RefreshRows(m_editedRows, revealMode);
        return;
    }
    if (!tidy) NormaliseTableFoldsOfLastGroup(m_data);
    // The flag may have been taken just above; the document itself knows whether any row moved.
    m_data.TakeChangedFlag();
    // Comes before the views are refreshed, because they lay out by row numbers.
    m_data.RenumberChangedLines();
    m_data.RefreshViews(tidy ? nullptr : m_viewer, revealMode, true);
    if (!m_viewer) RefreshView(revealMode, false);
}

bool CNEPrgViewerWnd::RunEditFrame(const std::function<void()>& change, int revealMode) {
    if (!BeginEdit(0)) return false;
    const EditStart start = StartEdit(false);
    DeleteSelectionForEdit();
    change();
    return FinishEdit(start, false, revealMode, false);
}

bool CNEPrgViewerWnd::DoEditAction(int action, std::int64_t argument, bool* spaceConsumed, bool rows) {
    if (!BeginEdit(0)) return false;
    const EditStart start = StartEdit(rows);
    const bool deleted = !KeepsSelection(action) && DeleteSelectionForEdit();
    // Action 12 carries one character or edit code; codes below 32, such as Enter or Backspace, do
    // not count as typing and start a step of their own.
    const bool typing = action == 12 && argument >= 32;
    const CDocUndoLog& log = m_data.GetUndoLog();
    // Decided before RunAction moves the caret. If typing "a" left the caret at character 6, a "b"
    // typed at 6 joins that step, while a "b" typed after moving to 2 begins a new one. Replacing
    // a selection also begins a new one, and action 6 is merged in every case.
    const bool merge = action == 6 || (typing && !deleted && m_lastTypingMark.mark >= 0 &&
                                       m_lastTypingMark.mark == log.GetMark() && SamePosition(m_lastTypingMark.caret, Caret()));
    RunAction(action, argument, spaceConsumed, deleted);
    const bool changed = FinishEdit(start, merge, action == kEditActionGeneratedMethod ? 2 : 1, action == 6);
    // Set after FinishEdit, which clears the mark and closes the group; the log position and caret
    // stored here are those the next character has to match.
    if (typing && changed) m_lastTypingMark = TypingMark{log.GetMark(), Caret()};
    return changed;
}

void CNEPrgViewerWnd::RunAction(int action, std::int64_t argument, bool* spaceConsumed, bool deleted) {
    switch (action) {
        case kEditActionIndent: IndentLines(); break;
        case kEditActionUnindent: UnindentLines(); break;
        case kEditActionLineKind: CommentOrEmbedLines(int(argument)); break;
        case kEditActionCompileSelection: RunCompileSelection(argument); break;
        case 6: TidyEditedCell(); break;
        case 12: {
            // Delete or Backspace on a selection is complete once the selection is gone; going on
            // would remove one more character.
            if (deleted && (argument == kEditDeleteForward || argument == kEditBackspace)) break;
            // A printable character typed on a check cell toggles it and inserts no text. Tab is
            // below 32, so it skips this test and arrives below as a blank.
            if (argument >= 32 && ToggleCheckCell(Caret())) break;
            const WCHAR text[2] = {argument == u'\t' ? u' ' : WCHAR(argument), 0};
            InsertTextAt(Caret(), text, -1, spaceConsumed);
            DeclareLineNamesInEdit();
            break;
        }
        case kEditActionDeclareVariables:
            // The argument is a pointer carried as an integer, as in the cases below. It must
            // point to the type named here and stay valid until DoEditAction returns.
            InsertUndeclaredVariables(*reinterpret_cast<UndeclaredVarList*>(argument));
            break;
        case kEditActionInsertProperty: InsertPropertyMethods(*reinterpret_cast<NewPropertyInfo*>(argument)); break;
        case kEditActionGeneratedMethod:
            AddOverrideOrEventMethod(*reinterpret_cast<const NEOverrideRequest*>(argument));
            break;
        default: break;  // the other actions come with their commands
    }
}
