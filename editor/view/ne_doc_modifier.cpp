/*
 * Lets a plug-in change the program inside one bracket on the editor window. BeginModify opens the
 * edit and writes the undo mark, selection and caret into the caller's buffer; the caller keeps
 * that buffer and gives it to EndModify, which closes the bracket through the view. In between,
 * the insert, delete, move and snapshot calls do their work only while IsOpen holds.
 */
#include "editor/view/ne_doc_modifier.h"

#include "base/mem.h"
#include "editor/ne_history_setting.h"
#include "editor/ne_setting_groups.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/doc_undo_log.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

// The flag alone is not enough: the undo group may have been closed by other code since
// BeginModify.
bool CNEDocModifier::IsOpen() const { return m_open && m_view.GetDocData().GetUndoLog().IsGroupOpen(); }

CPrgElement* CNEDocModifier::FindElementById(std::uint64_t id) {
    return id ? m_view.GetDocData().FindElementById(id) : nullptr;
}

bool CNEDocModifier::BeginModify(CMMem* state) {
    if (!state || !m_view.BeginEdit(0)) return false;
    CNEPrgDocData& data = m_view.GetDocData();
    NEModifyState s{};
    // Read after BeginEdit, so the mark already includes whatever opening the group wrote.
    s.undoMark = data.GetUndoLog().GetPendingLength();
    s.selection = m_view.GetSelection();
    data.RowPosToElementPos(RowPos{s.selection.caretRow, s.selection.caretCell, s.selection.caretChar}, s.caret);
    // Emptied first so that the buffer holds exactly one record; EndModify ignores a buffer of any
    // other size.
    state->Free();
    state->Append(&s, sizeof s);
    m_open = true;
    return true;
}

void CNEDocModifier::EndModify(const CMMem* state, bool restoreCaret) {
    if (!state || state->GetSize() != std::int64_t(sizeof(NEModifyState))) return;
    NEModifyState s;
    std::memcpy(&s, state->GetBlock(), sizeof s);
    m_open = false;
    m_view.EndModification(s, restoreCaret);
}

CPrgElement* CNEDocModifier::InsertNewElement(CPrgElement* element, int kind) {
    if (!IsOpen() || !element || kind < 0 || kind == 7 || kind > 14) return nullptr;
    return m_view.InsertElementOfKind(*element, kind);
}

bool CNEDocModifier::AddElement(const WCHAR* name, CPrgElement* object, CPrgElement* templateElement, CPrgElement* cls) {
    if (!templateElement) return false;
    const int option = GetNEHistorySetting().method_adder_add_remark;
    // Only an event definition uses the name and object; for other templates both are ignored.
    if (templateElement->GetKind() == kPrgKindMethod && templateElement->GetMethodType() == kPrgMethodEventDefinition)
        return m_view.AddEventHandlerElement(name, object, templateElement, cls, option, true, true);
    return m_view.AddMemberElement(templateElement, cls, option, true, true);
}

bool CNEDocModifier::DeleteElement(CPrgElement* element) {
    return IsOpen() && element && m_view.DeleteElement(*element);
}

bool CNEDocModifier::MoveElement(CPrgElement* element, CPrgElement* parent, std::int64_t index) {
    if (!element || element == parent || index < 0) return false;
    // The walk starts at the new parent and goes up. Moving A into C, where C lies in B and B in
    // A, meets A and is refused, since it would cut the branch off from the program. A null parent
    // passes.
    for (const CPrgElement* p = parent; p; p = p->GetParent())
        if (p == element) return false;  // into itself
    if (!IsOpen()) return false;
    const CPrgElementGroup* group = element->GetGroup();
    if (!group) return false;
    // The source is given as parent and index, so the index is looked up in the element's current
    // group just before the move.
    return m_view.GetDocData().MoveElementWithUndo(element->GetParent(), group->IndexOf(element), parent, index);
}

void CNEDocModifier::SaveElementState(CPrgElement* element, CMMem* buffer) {
    if (IsOpen() && element && buffer) m_view.GetDocData().SnapshotElement(*element, *buffer);
}

void CNEDocModifier::RestoreElementState(CPrgElement* element, CMMem* snapshot) {
    // The snapshot is the one SaveElementState took before the change; it is logged against the
    // element as it is now, so this call comes after the change.
    if (IsOpen() && element && snapshot) m_view.GetDocData().LogElementChange(*element, *snapshot, true);
}
