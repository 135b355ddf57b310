// The host's standard edit commands in the editor window: instant help, finding in the class library,
// undo, redo, cut, copy, paste, delete, select all and print. With a state record a command only says
// whether it is enabled (and its caption where it has one).
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/editing/ne_edit_caret_state.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/editing/ne_window_calls.h"
#include "editor/view/ne_doc_viewer.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/name_lookup_result.h"
#include "model/prg_element.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/owner_interfaces.h"
#include "ui/message_beep.h"
#include "plugin_api/function_processor.h"

namespace {

// The values are the indexes RunStandardCommand switches on, so a number changed here must match
// what its callers pass.
enum StandardCommand : int {
    kCommandHelp = 0,
    kCommandFindInLibrary = 1,
    kCommandUndo = 2,
    kCommandRedo = 3,
    kCommandCut = 4,
    kCommandCopy = 5,
    kCommandPaste = 6,
    kCommandDelete = 7,
    kCommandSelectAll = 8,
    kCommandPrint = 9,
};

// Overwrites all flags and returns true even for a disabled command, because the return value
// means "handled", not "enabled".
bool Report(CQDocCommandState* state, bool enabled) {
    state->flags = enabled ? 0 : kCommandStateDisabled;
    return true;
}

bool IsDeclaration(const CPrgElement& e) { return IsPrgDeclarationKind(e.GetKind()); }

// The element instant help is about: a declaration the caret's name resolves to outside any method,
// else the method holding the caret's row, else the row's own declaration or its class.
CPrgElement* FindHelpElement(CNEPrgViewerWnd& view) {
    // Must be freed on every path, so the element is copied to found and the early return waits
    // until after Free.
    NameLookupResult result;
    const ViewSelection& s = view.GetSelection();
    CPrgElement* found = nullptr;
    if (view.LookUpNameAtPosition(RowPos{s.caretRow, s.caretCell, s.caretChar}, result) &&
        result.value == kLookupElement && result.foundElement && IsDeclaration(*result.foundElement)) {
        bool inMethod = false;
        // The walk starts at the parent, so a method's own name still counts as found, while a
        // declaration nested in a method is passed over in favour of the caret's row below.
        for (const CPrgElement* e = result.foundElement->GetParent(); e; e = e->GetParent())
            inMethod = inMethod || e->GetKind() == kPrgKindMethod;
        if (!inMethod) found = result.foundElement;
    }
    NameLookupResult::Free(&result);
    if (found) return found;
    CPrgElement* row = nullptr;
    if (view.GetCaretRowKind(&row) < 0 || !row) return nullptr;
    // Starts at the row itself, so a caret on a method's own row gives that method, and a row
    // nested in it gives the method too.
    for (CPrgElement* e = row; e; e = e->GetParent())
        if (e->GetKind() == kPrgKindMethod) return e;
    if (IsDeclaration(*row)) return row;
    for (CPrgElement* e = row->GetParent(); e; e = e->GetParent())
        if (e->GetKind() == kPrgKindClass) return e;
    return nullptr;
}

bool RunInstantHelp(CNEPrgViewerWnd& view, CQDocCommandState* state) {
    IComPluginOwner* host = GetNEPluginOwner();
    CPrgElement* element = FindHelpElement(view);
    // The host finds the library page through its own number of the element's document.
    const std::int64_t document = element ? view.GetHostNumberOfDocument(element->GetDocument()) : 0;
    // With no element, named is false and document is 0, so the code below needs no further null
    // check before using the name.
    const bool named = element && *element->GetName();
    if (state) {
        if (named) state->text.Format(u"显示\"%s\"的帮助内容(&H)", element->GetName());
        else state->text.Assign(u"即时帮助(&H)");
        // The last argument is 1 here and the host's answer decides whether the command is
        // enabled; the real run below passes 0 and ignores the result.
        return Report(state, host && element &&
                                 host->ShowHelpOfElement(view.GetViewerOwner(), document, std::int64_t(element->GetId()), 1));
    }
    if (!host) return true;
    // Done before the name is checked, so without a named element the command still brings the
    // output tab forward.
    host->ActivateOutputTab(0, 0);
    if (named) host->ShowHelpOfElement(view.GetViewerOwner(), document, std::int64_t(element->GetId()), 0);
    return true;
}

bool RunFindInLibrary(CNEPrgViewerWnd& view, CQDocCommandState* state) {
    CWString text;
    // Fetched before the state branch because both the caption and the enabled flag depend on it.
    view.GetSelectedOrCaretText(text);
    if (state) {
        if (text.IsEmpty()) state->text.Assign(u"在类库中查找(&M)");
        else state->text.Format(u"在类库中查找\"%s\"(&M)", text.GetText());
        return Report(state, !text.IsEmpty());
    }
    IComPluginOwner* host = GetNEPluginOwner();
    // The order matters: the search runs only with a text and a host, and only a failed search
    // reaches the message below.
    if (text.IsEmpty() || !host || host->SearchLibraryManual(text.GetText(), nullptr)) return true;
    CWString message;
    host->SetStateText(message.Format(u"\a在已安装系统类库中查找所指定名称\"%s\"失败", text.GetText()).GetText());
    return true;
}

}  // namespace

bool CNEPrgViewerWnd::RunStandardCommand(int index, CQDocCommandState* state) {
    switch (index) {
        case kCommandHelp: return RunInstantHelp(*this, state);
        case kCommandFindInLibrary: return RunFindInLibrary(*this, state);
        case kCommandUndo:
        case kCommandRedo: return RunUndoCommand(index == kCommandUndo, state);
        case kCommandCut:
        case kCommandDelete:
            // Cut is reported enabled even when edits are refused, since it can still copy; delete
            // has nothing else to offer.
            if (state) return Report(state, index == kCommandCut || !m_data.IsEditRefused(GetNEPluginOwner()));
            if (index == kCommandCut) {
                // An empty selection cuts the caret's row; the copy stands even when the edit is refused.
                if (m_selection.IsEmpty()) m_selection.rowMode = true;
                CopySelection();
            }
            if (!BeginEdit(0)) return true;
            {
                // Taken before the text changes and handed to FinishEdit, which closes the same
                // edit.
                const EditStart start = StartEdit(false);
                const WCHAR deleteForward[2] = {WCHAR(kEditDeleteForward), 0};
                // With no selection to delete, the control character goes through the typing path
                // at the caret; the array's trailing 0 ends the string.
                if (!DeleteSelectionForEdit()) InsertTextAt(Caret(), deleteForward, -1);
                FinishEdit(start, false, 1, false);
            }
            return true;
        case kCommandCopy:
            if (state) return Report(state, true);
            CopySelection();
            return true;
        case kCommandPaste:
            // The state goes along unexamined, so PasteFromClipboard handles both the query and
            // the paste.
            PasteFromClipboard(state, false, false);
            return true;
        case kCommandSelectAll: {
            if (state) return Report(state, true);
            // The oversized cell and character are cut back by ClampPosition to the end of the
            // last row. With 120 rows the row is 119; with none, max keeps it at 0 instead of -1.
            RowPos last{std::max<std::int64_t>(m_data.GetTotalRows() - 1, 0), INT64_MAX, INT64_MAX};
            ClampPosition(last);
            ViewSelection all;
            all.rowMode = true;
            all.caretRow = last.row;
            all.caretCell = last.cell;
            all.caretChar = last.character;
            SetSelection(all, 0, true, -1);
            return true;
        }
        case kCommandPrint:
            if (state) return Report(state, true);
            PrintDocument();
            return true;
        default: return false;
    }
}

bool CNEPrgViewerWnd::RunUndoCommand(bool undo, CQDocCommandState* state) {
    CDocUndoLog& log = m_data.GetUndoLog();
    // The mark is the current place in the log. With a log size of 5, mark 5 allows only undo,
    // mark 0 only redo and mark 3 both; an open group blocks both.
    const bool enabled = !m_data.IsEditRefused(GetNEPluginOwner()) && !log.IsGroupOpen() &&
                         (undo ? log.GetMark() > 0 : log.GetMark() < log.GetLog().GetSize());
    if (state) return Report(state, enabled);
    if (!enabled) {
        MessageBeep(kBeepInformation);
        return true;
    }
    // Reset before the log moves, so that a typing mark from before the undo or redo is not
    // carried past it.
    m_lastTypingMark = TypingMark{};
    CMMem saved;
    if (!(undo ? log.Undo(nullptr, &saved) : log.Redo(nullptr, &saved))) return true;
    // Lines are renumbered before the views refresh, so they don't draw from old numbering.
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    m_data.RefreshViews(nullptr, 0, false);
    if (!m_viewer) RefreshView(0, false);
    // The size check guards the cast below: an empty block or one of another size leaves the
    // selection alone.
    if (saved.GetSize() != sizeof(EditCaretState)) return true;
    const auto* caretState = reinterpret_cast<const EditCaretState*>(saved.GetBlock());
    if (caretState->elementId) {
        // An element without a data row gives way to its nearest ancestor that has one; if none
        // does, nothing is scrolled.
        CPrgElement* element = m_data.FindElementById(std::uint64_t(caretState->elementId));
        while (element && GetFirstDataRow(*element) < 0) element = element->GetParent();
        if (element) EnsureRowVisible(GetFirstDataRow(*element), 1);
        return true;
    }
    ViewSelection selection;
    // A saved selection that can't be restored leaves the current one in place, though the undo or
    // redo itself stands.
    if (!RestoreSelectionState(caretState->selection, selection)) return true;
    SetSelection(selection, 1, true, -1);
    return true;
}
