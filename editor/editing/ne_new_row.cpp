// New rows made by Enter and the row codes in tables: an attribute record, or an element of the kind
// the row asks for before or after the row's element.
#include "editor/document/ne_prg_doc_data.h"
#include "editor/editing/ne_cell_text.h"
#include "editor/view/ne_prg_viewer_wnd.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Inserts an empty attribute record after (or at) the sub-row and unfolds the attribute table.
std::int64_t InsertAttributeRecord(CNEPrgDocData& data, CPrgElement& element, std::int64_t subRow, bool after) {
    // The snapshot has to be taken before the first change, as it is the old state that the change
    // is logged against.
    CMMem snapshot;
    data.SnapshotElement(element, snapshot);
    // An element without attributes first gets one empty record for the row the caret is on. With
    // sub-row 0 and after set, the new record then goes to 1 and the element ends up with two.
    if (element.GetAttributeCount() == 0) element.AppendAttributes(1);
    const std::int64_t at = after ? subRow + 1 : subRow;
    while (element.GetAttributeCount() < at) element.AppendAttributes(1);
    element.InsertAttributes(at, 1);
    element.SetEditFlags(element.GetEditFlags() & ~PRG_EDIT_ONE_ROW);
    data.LogElementChange(element, snapshot, false);
    return at;
}

}  // namespace

CPrgElement* CNEPrgViewerWnd::CreateElementInGroup(CPrgElementGroup& group, std::int64_t index, int kind) {
    CPrgElement* element = group.InsertNewElement(kind, index);
    // A new class or method starts with one empty line. It is added before the insertion is
    // logged, so the log call gets the element with its child already in place.
    if (kind == kPrgKindClass) element->GetChildGroup(1)->InsertNewElement(kPrgKindTextLine, 0);
    if (kind == kPrgKindMethod) element->GetChildGroup(1)->InsertNewElement(kPrgKindStatement, 0);
    m_data.LogElementInserted(*element, index);
    // Lines are renumbered before the new element is revealed.
    if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
    RevealElement(element, 0, 0, 0, 2, true, false, -1);
    return element;
}

// The cell decides between a new attribute record and a new element, then the element's kind and
// the row decide what goes where. A position without a row or cell does nothing.
void CNEPrgViewerWnd::InsertRowAt(const RowPos& position, bool after, bool inside) {
    ElementRowPos pos;
    if (!m_data.FindRow(position.row, pos)) return;
    const int cellKind = GetRowCellKind(pos, position.cell);
    if (cellKind < 0) return;
    CPrgElement& e = *pos.element;
    // Only data rows hold attribute records; the same cell kinds on a header row fall through to
    // the element cases.
    const bool dataRow = pos.rowKind >= kRowReturnValue && pos.rowKind <= kRowLastData;
    if (dataRow && (cellKind == kCellAttributeName || cellKind == kCellAttributeValue)) {
        const std::int64_t record = InsertAttributeRecord(m_data, e, pos.subRow, after);
        if (m_data.TakeChangedFlag()) m_data.RenumberChangedLines();
        RevealElement(&e, record, position.cell, 0, 2, true, false, -1);
        return;
    }
    CPrgElementGroup& group = *e.GetGroup();
    const std::int64_t i = pos.index;
    const std::int64_t beside = after ? i + 1 : i;
    switch (e.GetKind()) {
        // The new line goes behind the package even when a row before it was asked for.
        case kPrgKindPackage: CreateElementInGroup(group, i + 1, kPrgKindTextLine); return;
        case kPrgKindMethod:
            // The return-value row makes the method's first parameter, whatever the direction.
            if (pos.rowKind == kRowReturnValue) CreateElementInGroup(*e.GetChildGroup(0), 0, kPrgKindVariable);
            else if (after && inside) CreateElementInGroup(*e.GetChildGroup(1), 0, kPrgKindStatement);
            else CreateElementInGroup(group, beside, kPrgKindTextLine);
            return;
        case kPrgKindClass:
            if (after && inside) CreateElementInGroup(*e.GetChildGroup(1), 0, kPrgKindTextLine);
            else CreateElementInGroup(group, beside, kPrgKindTextLine);
            return;
        default: break;
    }
    if (pos.rowKind < kRowReturnValue) {
        // A header row: a new element before the table's first one.
        const CPrgElement* parent = group.GetParent();
        const bool classLevel = !parent || parent->GetKind() == kPrgKindClass;
        const bool inBody = e.GetKind() != kPrgKindStatement && e.GetIndexInParent() == 1 && !classLevel;
        // After the header keeps the table's kind. Before it, a table at class level gets a text
        // line, one in a body a statement, and one in a first child group, such as the parameters,
        // again its own kind.
        const int kind = after ? e.GetKind() : classLevel ? kPrgKindTextLine : inBody ? kPrgKindStatement : e.GetKind();
        // The index is the same for both directions, because a header has no element of its own
        // and stands above the one at this index.
        CreateElementInGroup(group, i, kind);
        return;
    }
    CreateElementInGroup(group, beside, e.GetKind());
}
