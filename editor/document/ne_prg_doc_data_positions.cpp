// Converting between display positions and element positions, which survive renumbering: an element
// that is no longer shown falls back to the first element of its run or its nearest shown ancestor.
#include <algorithm>

#include "editor/document/ne_prg_doc_data.h"

namespace {

bool IsRunKind(int kind) { return kind == kPrgKindConstant || kind == kPrgKindVariable; }

// The element itself when shown, else the first of its run of constants or variables, else its nearest
// shown ancestor; null when none is shown.
CPrgElement* FindShownStandIn(CPrgElement* e) {
    if (e->GetDisplayRow() < 0 && IsRunKind(e->GetKind())) {
        const CPrgElementGroup* group = e->GetGroup();
        for (std::int64_t i = e->GetIndexInGroup(); i > 0 && group->GetAt(i - 1)->GetKind() == e->GetKind();)
            e = group->GetAt(--i);
    }
    while (e && e->GetDisplayRow() < 0) e = e->GetParent();
    return e;
}

}  // namespace

bool CNEPrgDocData::FindRow(std::int64_t row, ElementRowPos& pos) const {
    return row >= 0 && row < GetTotalRows() && FindRowInGroup(GetTopGroup(), row, 0, pos);
}

std::int64_t CNEPrgDocData::RowPosToElementPos(const RowPos& rowPos, ElementPos& out) const {
    ElementRowPos pos;
    if (!FindRow(rowPos.row, pos)) {
        out = ElementPos{};
        return 0;
    }
    out = ElementPos{static_cast<std::int64_t>(pos.element->GetId()), pos.rowKind, pos.subRow, rowPos.cell,
                     rowPos.character};
    return rowPos.character;
}

bool CNEPrgDocData::ElementPosToRowPos(const ElementPos& position, RowPos& out) const {
    if (position.elementId == -1) {
        out = RowPos{GetTotalRows() - 1, 0, 0};
        return true;
    }
    CPrgElement* asked = FindElementById(static_cast<std::uint64_t>(position.elementId));
    if (!asked) return false;
    CPrgElement* e = FindShownStandIn(asked);
    if (!e) return false;
    const std::int64_t dataRow = GetFirstDataRow(*e);
    if (e != asked || position.rowKind == -1) {
        out = RowPos{dataRow, 0, 0};
        return true;
    }
    out = RowPos{e->GetDisplayRow(), position.cell, position.character};
    const std::int64_t dataRows = GetDataRowCount(*e);
    if (position.rowKind >= kRowFirstData && position.rowKind <= kRowLastData) {
        out.row = dataRow + std::clamp<std::int64_t>(position.subRow, 0, dataRows - 1);
    } else if (position.rowKind == kRowReturnValue && e->GetKind() == kPrgKindMethod &&
               !(e->GetEditFlags() & PRG_EDIT_FOLDED)) {
        out.row = e->GetDisplayRow() + dataRows + 1 +
                  std::clamp<std::int64_t>(position.subRow, 0, GetReturnRemarkLineCount(*e) - 1);
    }
    return true;
}

bool CNEPrgDocData::GetCaretCellInfo(std::int64_t row, std::int64_t cellIndex, CaretCellInfo& out) const {
    ElementRowPos pos;
    if (!FindRow(row, pos)) return false;
    int count = 0;
    const int* columns = GetRowColumns(pos.rowKind, &count);
    if (cellIndex < 0 || cellIndex >= count) return false;
    out = CaretCellInfo{pos.element, pos.rowKind, columns[cellIndex], pos.subRow};
    return true;
}
