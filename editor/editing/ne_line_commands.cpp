// Commands on the caret's row or cell: deleting the line (an attribute record or the element), showing
// or hiding an attribute value, the value editor, writing values with undo records, and the
// insert-property dialog.
#include <algorithm>
#include <string>

#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/dialogs/insert_property_dialog.h"
#include "editor/dialogs/value_editor_dialog.h"
#include "editor/dialogs/viewer_dialog_host.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_attribute.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Only when this holds does a sub-row number serve as an attribute index in DeleteCaretLine.
bool ShowsAttributeTable(const CPrgElement& e) {
    return !(e.GetEditFlags() & PRG_EDIT_ONE_ROW) && e.GetAttributeCount() > 0;
}

}  // namespace

// On an attribute cell only that attribute record is removed and the element stays; on any other
// cell of a data or statement row the whole element goes.
void CNEPrgViewerWnd::DeleteCaretLine(const RowPos& caret) {
    ElementRowPos pos;
    if (!m_data.FindRow(caret.row, pos) || pos.rowKind < kRowFirstData || pos.rowKind > kRowStatement) return;
    CPrgElement& e = *pos.element;
    const int cellKind = GetRowCellKind(pos, caret.cell);
    m_editedRows.known = false;
    if (ShowsAttributeTable(e) && (cellKind == kCellAttributeName || cellKind == kCellAttributeValue)) {
        // The row can have more sub-rows than there are attributes; below the last record there is
        // nothing to delete.
        if (pos.subRow >= e.GetAttributeCount()) return;
        CMMem snapshot;
        m_data.SnapshotElement(e, snapshot);
        e.RemoveAttributes(pos.subRow, 1);
        m_data.LogElementChange(e, snapshot, false);
        if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
        const std::int64_t rows = GetDataRowCount(e);
        // Deleting the last record can take the caret's sub-row away. With the caret on sub-row 2
        // and 2 rows left, it moves to the first data row + 1; otherwise it stays and now stands
        // on the following record.
        if (pos.subRow >= rows) MoveCaretTo(GetFirstDataRow(e) + rows - 1, caret.cell, 0, false, false, 1, false, -1);
        return;
    }
    CPrgElement* next = nullptr;
    // DeleteElementWithUndo also hands back the element that is to receive the caret; if it fails,
    // rows and caret are left alone.
    if (!DeleteElementWithUndo(&e, pos.index, nullptr, &next)) return;
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    if (!next || !RevealElement(next, 0, 0, 0, 2, true, false, -1)) {
        // With no element to go to, the caret takes the last row; max keeps the row at 0 when the
        // document has no rows.
        RowPos last{std::max<std::int64_t>(m_data.GetTotalRows() - 1, 0), 0, 0};
        MoveCaretTo(last.row, 0, 0, false, false, 2, false, -1);
    }
}

void CNEPrgViewerWnd::ToggleAttributeValueHidden(CPrgElement& element, std::int64_t attribute) {
    if (attribute < 0 || attribute >= element.GetAttributeCount()) return;
    CPrgAttribute& record = *element.GetAttributeAt(attribute);
    record.SetFlags(record.GetFlags() ^ PRG_ATTR_RECORD_HIDDEN);
    m_data.RenumberChangedLines();
    m_data.RefreshViews(nullptr, 0, true);
    if (!m_viewer) RefreshView(0, false);
}

// A negative attribute means the element's own value, otherwise it is the index of the attribute
// whose value is edited.
void CNEPrgViewerWnd::EditValueInDialog(CPrgElement& element, std::int64_t attribute) {
    if (attribute >= element.GetAttributeCount()) return;
    std::u16string result;
    {
        // The inner block ends the host's life before the edit begins.
        CNEViewerDialogHost host(*this);
        if (RunValueEditorDialog(host.GetDialogOwner(), element, attribute, host, result) != 1) return;
    }
    const WCHAR* current = attribute < 0 ? element.GetValueText() : element.GetAttributeAt(attribute)->GetValue();
    // An unchanged value returns before BeginEdit, so confirming the dialog without a change adds
    // no undo step.
    if (current == result) return;
    if (!BeginEdit(0)) return;
    const EditStart start = StartEdit(false);
    if (attribute < 0) SetElementValueText(element, result.c_str());
    else SetAttributeValueText(AttributeValueText{&element, attribute, result.c_str()});
    FinishEdit(start, false, 1, false);
}

namespace {

// Puts the caret into the element's cell of the column kind (on the sub-row) after a value changed.
void RevealValueCell(CNEPrgViewerWnd& view, CPrgElement& element, int columnKind, std::int64_t subRow) {
    // base is the column kind's first row within the element, to which the sub-row is added; an
    // element without such a column leaves the caret where it is.
    std::int64_t base = 0;
    int column = 0;
    if (!FindColumnOfKind(element, columnKind, base, column)) return;
    view.RevealElement(&element, base + subRow, column, 0, 2, true, false, -1);
}

}  // namespace

bool CNEPrgViewerWnd::SetElementValueText(CPrgElement& element, const WCHAR* text) {
    CMMem snapshot;
    m_data.SnapshotElement(element, snapshot);
    element.SetValueText(text);
    // The new text is already set at this point; a false answer only skips the renumbering and the
    // caret move.
    if (!m_data.LogElementChange(element, snapshot, false)) return false;
    m_editedRows.known = false;
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    RevealValueCell(*this, element, kColumnInitialValue, 0);
    return true;
}

bool CNEPrgViewerWnd::SetAttributeValueText(const AttributeValueText& value) {
    CPrgElement& element = *value.element;
    if (value.attribute < 0 || value.attribute >= element.GetAttributeCount()) return false;
    CMMem snapshot;
    m_data.SnapshotElement(element, snapshot);
    element.GetAttributeAt(value.attribute)->SetValue(value.text);
    // The value was set on the attribute record and not through the element, so the element has to
    // be told of the change itself.
    element.NoteContentChange();
    if (!m_data.LogElementChange(element, snapshot, false)) return false;
    m_editedRows.known = false;
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    // Each attribute has its own sub-row, so the attribute index doubles as the sub-row.
    RevealValueCell(*this, element, kColumnAttributeValue, value.attribute);
    return true;
}

void CNEPrgViewerWnd::OpenInsertPropertyDialog(CPrgElement& element) {
    CPrgElement* klass = &element;
    CPrgElement* member = nullptr;
    // Climbs to the nearest class and remembers in member the child it came through. From a
    // statement inside the method at index 2, member is that method and the insert index becomes
    // 3; started on the class itself, member stays null and the index 0.
    while (klass && klass->GetKind() != kPrgKindClass) {
        member = klass;
        klass = klass->GetParent();
    }
    if (!klass) return;
    std::int64_t index = 0;
    if (member) {
        const CPrgElementGroup* members = klass->GetChildGroupIfAny(1);
        const std::int64_t at = members ? members->IndexOf(member) : -1;
        // The child may belong to another group of the class than its members, and then there is
        // no place to insert after.
        if (at < 0) return;
        index = at + 1;
    }
    CNEViewerDialogHost host(*this);
    RunInsertPropertyDialog(host.GetDialogOwner(), *klass, index, host);
}
