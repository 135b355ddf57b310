// The routing of the host's standard commands and of the editor's own commands to their workers in the
// editor window; a command without a worker yet is reported as not handled.
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/editing/ne_edit_caret_state.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "ui/message_beep.h"

namespace {

constexpr int kStandardUndo = 2, kStandardRedo = 3;

bool Report(CQDocCommandState* state, bool enabled) {
    state->flags = enabled ? 1 : 0;
    return true;
}

}  // namespace

bool CNEPrgViewerWnd::RunStandardCommand(int index, CQDocCommandState* state) {
    if (index != kStandardUndo && index != kStandardRedo) return false;
    CDocUndoLog& log = m_data.GetUndoLog();
    const bool undo = index == kStandardUndo;
    const bool enabled = !m_data.IsEditRefused(GetNEPluginOwner()) && !log.IsGroupOpen() &&
                         (undo ? log.GetMark() > 0 : log.GetMark() < log.GetLog().GetSize());
    if (state) return Report(state, enabled);
    if (!enabled) {
        MessageBeep(kBeepInformation);
        return true;
    }
    m_lastTypingMark = TypingMark{};
    CMMem saved;
    if (!(undo ? log.Undo(nullptr, &saved) : log.Redo(nullptr, &saved))) return true;
    if (m_data.TakeChangedFlag()) m_data.RenumberLines();
    m_data.RefreshViews(nullptr, 0, false);
    if (!m_viewer) RefreshView(0, false);
    if (saved.GetSize() != sizeof(EditCaretState)) return true;
    const auto* caretState = reinterpret_cast<const EditCaretState*>(saved.GetBlock());
    if (caretState->elementId) {
        CPrgElement* element = m_data.FindElementById(std::uint64_t(caretState->elementId));
        while (element && GetFirstDataRow(*element) < 0) element = element->GetParent();
        if (element) EnsureRowVisible(GetFirstDataRow(*element), 1);
        return true;
    }
    ViewSelection selection;
    if (!RestoreSelectionState(caretState->selection, selection)) return true;
    SetSelection(selection, 1, true, -1);
    return true;
}

bool CNEPrgViewerWnd::RunEditorCommand(std::int64_t id, CQDocCommandState* state, std::int64_t) {
    CPrgElement* element = nullptr;
    switch (id) {
        case 4:
        case 5:
        case 6:
            GetCaretRowKind(&element);
            if (state) return Report(state, element != nullptr);
            if (element) GotoSiblingElement(element, int(id));
            return true;
        case 18:
        case 19:
            if (state) return Report(state, true);
            GotoMatchingBracket(id == 19);
            return true;
        case 36:
            if (state) return Report(state, true);
            ShowGotoLineDialog();
            return true;
        case 8:
        case 10:
            if (state) return Report(state, true);
            FoldAtCaret(id == 8 ? 2 : 1);
            return true;
        case 9:
        case 40:
            if (state) return Report(state, true);
            ExpandOrCollapseAll(id == 9);
            return true;
        default: return false;
    }
}
