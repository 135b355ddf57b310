// The editor window's side of the document modifier: handing it out (INEDocViewer slot 0) and ending a
// modification; and the editing part's operations the modifier, the popups and the find pane call.
#include <cstring>

#include "editor/view/ne_doc_modifier.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window_host.h"
#include "model/doc_undo_log.h"

void* CNEPrgViewerWnd::QueryInterfaceById(const WCHAR* identifier) {
    if (!identifier || std::u16string_view(identifier) != std::u16string_view(kNEDocModifierId)) return nullptr;
    if (!m_modifier) m_modifier = std::make_unique<CNEDocModifier>(*this);
    return static_cast<IComNEDocModifier*>(m_modifier.get());
}

void CNEPrgViewerWnd::EndModification(const NEModifyState& state, bool restoreCaret) {
    CDocUndoLog& log = m_data.GetUndoLog();
    const std::int64_t pending = log.GetPendingLength();
    EndEditGroup(false, 0);
    if (pending != state.undoMark) {
        if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
        RowPos caret;
        if (restoreCaret && m_data.ElementPosToRowPos(state.caret, caret))
            MoveCaretTo(caret.row, caret.cell, caret.character, false, false, 2, false, -1);
        m_data.RefreshViews(m_viewer, 1, true);
        if (!m_viewer) RefreshView(1, true);
        m_rememberedX = -1;
        MakeTipDue();
    } else if (!(m_selection == state.selection)) {
        UpdateCaret(1, false, false, 0);
        if (m_host) m_host->Invalidate(nullptr);
    }
}

// --- the modifier's element operations, inside its open group -------------------------------------------

CPrgElement* CNEPrgViewerWnd::InsertElementOfKind(CPrgElement& element, int kind) {
    return InsertNewElementOfKind(element, false, kind);
}

bool CNEPrgViewerWnd::DeleteElement(CPrgElement& element) {
    m_editedRows.known = false;
    return DeleteElementWithUndo(&element, -1, nullptr, nullptr);
}
