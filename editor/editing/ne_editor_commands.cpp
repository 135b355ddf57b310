// The editor's own numbered commands (1 to 49): whether each is enabled, its caption where it changes,
// and what it does. With a state record a command only reports; without one it runs.
#include <algorithm>
#include <string>

#include "base/name_rules.h"
#include "editor/document/ne_com_lib_plugin.h"
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/editing/ne_edit_code.h"
#include "editor/editing/ne_new_elements.h"
#include "editor/editing/ne_text_conversion.h"
#include "editor/editing/ne_window_calls.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/name_lookup_result.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "plugin_api/com_q_doc_viewer.h"
#include "plugin_api/owner_interfaces.h"
#include "port/wide_crt.h"
#include "ui/message_beep.h"
#include "plugin_api/function_processor.h"

namespace {

// Flags are overwritten rather than merged, so nothing the caller left in them survives. The
// result stays true even for a disabled command, because the id was recognised; only the flags
// tell whether it is enabled.
bool Report(CQDocCommandState* state, bool enabled) {
    state->flags = enabled ? 0 : kCommandStateDisabled;
    return true;
}

// Runs a command when enabled; a disabled command beeps.
template <typename Work>
bool Run(CQDocCommandState* state, bool enabled, Work work) {
    // Query and run share one condition, so the reported state and the actual behaviour cannot
    // drift apart. The work is called only when that condition holds, which lets the cases pass
    // lambdas that dereference pointers the condition has tested.
    if (state) return Report(state, enabled);
    if (enabled) work();
    else MessageBeep(kBeepInformation);
    return true;
}

// A constant, or a variable that is not a parameter: lines the indentation commands move.
bool IsLocalOrMemberData(const CPrgElement& e) {
    return e.GetKind() == kPrgKindConstant || (e.GetKind() == kPrgKindVariable && !e.IsParameter());
}

// The caret's cell: a value cell of a declaration row, or an attribute value cell of an existing record
// in an unfolded attribute table; attribute -1 for the element's value.
struct ValueCell {
    // Null means the caret is in no value cell; test it before using the attribute index.
    CPrgElement* element = nullptr;
    std::int64_t attribute = -1;
};

ValueCell FindValueCell(CNEPrgDocData& data, const ViewSelection& s, bool attributesOnly) {
    CNEPrgDocData::CaretCellInfo info{};
    if (!data.GetCaretCellInfo(s.caretRow, s.caretCell, info) || !IsDeclarationRow(info.rowKind)) return {};
    const CPrgElement& e = *info.element;
    if (info.columnKind == kColumnInitialValue && !attributesOnly) return ValueCell{info.element, -1};
    // A folded table has no usable attribute cell, and the sub-row must index a stored record:
    // with three attributes, sub-row 2 gives attribute 2, while sub-row 3 is past the records and
    // gives the empty result.
    if (info.columnKind == kColumnAttributeValue && !(e.GetEditFlags() & PRG_EDIT_ONE_ROW) &&
        info.subRow < e.GetAttributeCount())
        return ValueCell{info.element, info.subRow};
    return {};
}

// The caret row's element stands in a group that belongs to an element, or is a class.
bool TakesMembers(const CPrgElement* e) { return e && (e->GetParent() || e->GetKind() == kPrgKindClass); }

bool InsideMethod(const CPrgElement* e) {
    // The walk starts at the element itself, so a method's own row counts as inside it. Null gives
    // false.
    for (; e; e = e->GetParent())
        if (e->GetKind() == kPrgKindMethod) return true;
    return false;
}

// Statements with argument lines, argument lines and declarations take commands 38 and 39.
CPrgElement* ArgumentLinesOwner(CPrgElement* e) {
    if (!e || e->GetKind() != kPrgKindStatement) return nullptr;
    // Being in group 0 of another statement is what makes a line an argument. For a call with
    // arguments a and b, the caret on b yields the call; if b has argument lines itself, the
    // return below yields b.
    if (!e->HasChildrenInGroup(0) && e->GetGroup()->GetIndexInParent() == 0 && e->GetParent() &&
        e->GetParent()->GetKind() == kPrgKindStatement)
        return e->GetParent();  // an argument line without lines of its own stands for its statement
    return e->HasChildrenInGroup(0) ? e : nullptr;
}

}  // namespace

bool CNEPrgViewerWnd::RunEditorCommand(std::int64_t id, CQDocCommandState* state, std::int64_t argument) {
    // An id outside the range is left unhandled with false. Ids inside it give true even when
    // disabled, except 35, which passes on the result of RunMethodAdderCommand.
    if (id < 1 || id > 49) return false;
    IComPluginOwner* host = GetNEPluginOwner();
    // Moving, folding and bitmap copying (1, 4 to 6, 8 to 10, 18, 19, 34, 36 and 38 to 40) leave
    // this out of their conditions, so they keep working while edits are refused.
    const bool refused = m_data.IsEditRefused(host);
    CPrgElement* element = nullptr;
    const int rowKind = GetCaretRowKind(&element);
    const bool selected = HasSelection();
    // The lambdas capture locals by reference. That holds because Run calls them before the case
    // returns; work put off until later would need copies.
    switch (id) {
        case 1: return Run(state, true, [&] { CopyRowsAsBitmap(); });
        case 2:
        case 3: {
            // This comparison relies on the order of the row kind constants, as command 33 does: a
            // new kind placed after kRowComment becomes indentable and deletable without further
            // change.
            const bool line = rowKind >= kRowComment || (element && IsLocalOrMemberData(*element));
            return Run(state, !refused && (selected || line),
                       [&] { DoEditAction(id == 2 ? kEditActionIndent : kEditActionUnindent, 0); });
        }
        case 4:
        case 5:
        case 6: return Run(state, element != nullptr, [&] { GotoSiblingElement(element, int(id)); });
        case 7: {
            CNEPrgDocData::CaretCellInfo info{};
            const bool nameCell = m_data.GetCaretCellInfo(m_selection.caretRow, m_selection.caretCell, info) &&
                                  IsDeclarationRow(info.rowKind) && info.columnKind == kColumnName;
            if (state) {
                const WCHAR* entered = nameCell ? GetEnteredName(info.element->GetId()) : nullptr;
                const WCHAR* name = nameCell ? info.element->GetName() : u"";
                // The caption naming both names needs a valid current name that differs from the
                // entered one: entered 甲 and current 乙 give 更新名称"甲"到"乙"(&N). If they are equal,
                // only the current name is shown.
                if (!nameCell) state->text.Assign(u"换行内缩(&N)");
                else if (refused) state->text.Assign(u"同步修改名称(&N)");
                else if (entered && *entered && IsValidName(name) && wcscmp(entered, name) != 0)
                    state->text.Format(u"更新名称\"%s\"到\"%s\"(&N)", entered, name);
                else state->text.Format(u"同步修改\"%s\"的名称(&N)", name);
            }
            return Run(state, !refused && !nameCell, [&] { SplitLineIndented(); });
        }
        case 8:
        case 10: return Run(state, true, [&] { FoldAtCaret(id == 8 ? 2 : 1); });
        case 9:
        case 40: return Run(state, true, [&] { ExpandOrCollapseAll(id == 9); });
        case 11:
        case 12:
        case 13:
        case 14: return Run(state, !refused, [&] { DoEditAction(kEditActionLineKind, id); });
        case 15: return Run(state, !refused, [&] { CompileCaretStatements(); });
        case 16: return Run(state, !refused, [&] { CompileAllStatementsCommand(); });
        case 17:
        case 20: {
            // Command 17 accepts the element's own value as well as an attribute's. Command 20
            // asks for attributes only, so its index is never -1.
            const ValueCell cell = FindValueCell(m_data, m_selection, id == 20);
            return Run(state, cell.element != nullptr, [&] {
                if (id == 17) EditValueInDialog(*cell.element, cell.attribute);
                else ToggleAttributeValueHidden(*cell.element, cell.attribute);
            });
        }
        case 18:
        case 19: return Run(state, true, [&] { GotoMatchingBracket(id == 19); });
        case 21:
            return Run(state, !refused, [&] {
                // The row code travels as a one-character text with its terminator, because
                // InsertTextAt takes text and not a code.
                const WCHAR code[2] = {WCHAR(kEditRowBefore), 0};
                RunEditFrame([&] { InsertTextAt(Caret(), code, -1); });
            });
        case 23:
        case 24: return Run(state, !refused, [&] { InsertNewElementWithUndo(*this, id == 23 ? 0 : 1); });
        case 25: return Run(state, !refused, [&] { InsertNewElementWithUndo(*this, kInsertClass); });
        case 26:
        case 27:
        case 28: {
            const bool onTop = LocalDeclarationsOnTop();
            // The on-top setting affects only constants and variables: id 27 gives
            // kInsertLocalVariableOnTop with it and kInsertVariable without it, while id 28 gives
            // kInsertMethod either way.
            const int kind = id == 28 ? kInsertMethod : id == 26 ? (onTop ? kInsertLocalConstantOnTop : kInsertConstant)
                                                                  : (onTop ? kInsertLocalVariableOnTop : kInsertVariable);
            return Run(state, !refused && TakesMembers(element), [&] { InsertNewElementWithUndo(*this, kind); });
        }
        case 29:
            // A class member outside a method passes TakesMembers but not this test, since a
            // parameter needs a method at or above the caret's element.
            return Run(state, !refused && InsideMethod(element),
                       [&] { InsertNewElementWithUndo(*this, kInsertParameter); });
        // TakesMembers rejects null, so the lambda dereferences the element only when there is
        // one.
        case 30: return Run(state, !refused && TakesMembers(element), [&] { OpenInsertPropertyDialog(*element); });
        case 31: return Run(state, !refused, [&] { InsertSpecificContent(); });
        case 32: return Run(state, !refused, [&] { InsertFilePaths(); });
        case 33: {
            // The return value row is a declaration row, yet it is not deleted on its own. With a
            // selection the caret's row kind does not matter.
            const bool row = (IsDeclarationRow(rowKind) && rowKind != kRowReturnValue) || rowKind >= kRowComment;
            return Run(state, !refused && (selected || row), [&] {
                // With a selection the delete code removes exactly the selection.
                if (selected) DoEditAction(12, kEditDeleteForward);
                else RunEditFrame([&] { DeleteCaretLine(Caret()); });
            });
        }
        case 34: {
            NameLookupResult result;
            // The order of the tests matters: the kind is read only after the pointer is known to
            // be set. Built-in names, links and attributes have other result values and leave the
            // command disabled.
            const bool found = LookUpNameAtPosition(Caret(), result) && result.value == kLookupElement &&
                               result.foundElement && IsPrgDeclarationKind(result.foundElement->GetKind());
            if (state) {
                if (found) state->text.Format(u"跳到\"%s\"定义位置(&G)", result.foundElement->GetName());
                else state->text.Assign(u"跳到定义位置(&G)");
            }
            const bool handled = Run(state, found, [&] {
                // A declaration in this document is revealed in this view; one in another document
                // has to be opened through the project.
                if (result.docData == &m_data) RevealElement(result.foundElement, 0, 0, 0, 2, true, true, 0);
                else OpenDeclarationInProject(*this, result);
            });
            // Both the caption and the lambda read the result, so it is released only after Run,
            // and the return value is held in a variable meanwhile.
            NameLookupResult::Free(&result);
            return handled;
        }
        case 35: return RunMethodAdderCommand(state);
        case 36: return Run(state, m_data.GetTotalRows() > 0, [&] { ShowGotoLineDialog(); });
        case 37: OpenExternalDesigner(state); return true;
        case 38:
        case 39: {
            // This answers only for statements. A declaration leaves it null, and the element
            // itself is then toggled.
            CPrgElement* owner = ArgumentLinesOwner(element);
            const bool declaration = element && IsPrgDeclarationKind(element->GetKind());
            return Run(state, owner || declaration, [&] { ToggleArgumentLines(owner ? owner : element, id == 39); });
        }
        case 41:
        case 42:
            // The state record is handed on instead of going through Run, so PasteFromClipboard
            // has to tell a query from a run itself.
            PasteFromClipboard(state, id == 41, id == 42);
            return true;
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
        case 48:
        case 49: {
            const ViewSelection& s = m_selection;
            // The selection must be a non-empty piece of one cell, in either direction: anchor 7
            // with caret 3 passes, equal positions do not.
            const bool piece = s.anchorRow == s.caretRow && s.anchorCell == s.caretCell && s.anchorChar != s.caretChar;
            return Run(state, !refused && piece, [&] { TransformSelectedText(int(id)); });
        }
        // Of the ids in range only 22 ends here; it reports disabled and beeps when run.
        default: return Run(state, false, [] {});
    }
}

void CNEPrgViewerWnd::TransformSelectedText(int command) {
    CWString buffer;
    std::int64_t length = 0;
    const WCHAR* text = GetCaretCellText(buffer, &length);
    if (!text) return;
    // Ordering and clamping make the range valid for the current text whichever way the selection
    // was made: anchor 9 and caret 2 in a text of 6 characters give 2 to 6.
    const std::int64_t from = std::clamp<std::int64_t>(std::min(m_selection.anchorChar, m_selection.caretChar), 0, length);
    const std::int64_t to = std::clamp<std::int64_t>(std::max(m_selection.anchorChar, m_selection.caretChar), 0, length);
    // Clamping can leave nothing, as when both ends lie past the end of the text.
    if (to - from < 1) return;
    const std::u16string selected(text + from, std::size_t(to - from));
    std::u16string converted;
    // The conversion is finished before the edit frame opens, so a failure only shows its message
    // and changes no text.
    if (!ConvertSelectedText(command, selected, converted)) {
        ShowStateText(ConversionErrorText(command, selected).c_str());
        return;
    }
    RunEditFrame([&] {
        m_selection.rowMode = false;
        InsertTextAt(Caret(), converted.c_str(), -1);
    });
}

void CNEPrgViewerWnd::ToggleArgumentLines(CPrgElement* element, bool all) {
    if (!element) return;
    if (element->GetKind() != kPrgKindStatement) {
        // A declaration's attribute table folds or unfolds.
        element->SetEditFlags(element->GetEditFlags() ^ PRG_EDIT_ONE_ROW);
        // Folding changes how many rows the declaration takes, so lines are renumbered before the
        // views are refreshed. The all argument has no effect on declarations.
        m_data.RenumberChangedLines();
        m_data.RefreshViews(nullptr, 0, true);
        if (!m_viewer) RefreshView(0, false);
        return;
    }
    const bool hidden = (element->GetEditFlags() & PRG_EDIT_FOLDED) != 0;
    // Commands 38 and 39 differ only on hidden lines, where 39 shows those of more than this
    // statement. On visible lines both fold just this one, with mode 1; command 38 unfolds with
    // mode 2.
    if (hidden && all) ShowAllArgumentLines(*this);
    else FoldStatementParams(element, hidden ? 2 : 1, false);
}
