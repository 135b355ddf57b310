// Which rows a view's selection covers: whole row groups, line rows, or table cells between the anchor
// and the caret.
#include "editor/view/view_selection.h"

#include <algorithm>

namespace {

// The extension of a selection inside a table row, or -1 when the anchor cell does not fit the caret's.
int CellExtension(int column, std::int64_t anchorCell, std::int64_t caretCell, bool sameRow) {
    const bool single = anchorCell == caretCell && sameRow;
    switch (column) {
        case kColumnAttributeName:
            if (anchorCell != caretCell && anchorCell != caretCell + 1) return -1;
            return single ? 0 : 1;
        case kColumnAttributeValue:
            if (anchorCell != caretCell - 1 && anchorCell != caretCell) return -1;
            return single ? 0 : 1;
        case kColumnRemark:
        case kColumnReturnRemark:
            return anchorCell == caretCell ? 1 : -1;
        default:
            return anchorCell == caretCell ? 0 : -1;
    }
}

}  // namespace

int ViewSelection::ClassifyRow(const ElementRowPos& row) const {
    if (!row.element) return 0;
    const std::int64_t a = anchorRow, b = caretRow;
    const std::int64_t start = row.row - row.subRow, end = start + row.groupRows;
    if (std::min(a, b) >= end || std::max(a, b) < start) return 0;
    const bool caretOnEdge = b < a ? b == start : b == end - 1;
    if (b < start || b >= end || (rowMode && caretOnEdge)) return 2;
    if (a < start || a >= end) return 0;
    if (row.rowKind == kRowComment || row.rowKind == kRowStatement) return 1;
    int count = 0;
    const int* columns = GetRowColumns(row.rowKind, &count);
    if (caretCell < 0 || caretCell >= count) return 0;
    const int w = CellExtension(columns[caretCell], anchorCell, caretCell, a == b);
    if (w < 0) return 0;
    if (a < b) return a <= row.row && row.row < b + w ? 1 : 0;
    if (a > b) return b - w < row.row && row.row <= a ? 1 : 0;
    return row.row == b ? 1 : 0;
}
