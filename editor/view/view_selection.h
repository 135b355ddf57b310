// ViewSelection: the selection of an editor view between its anchor and its caret, and which display rows
// it covers.
#pragma once

#include <cstdint>

#include "editor/document/ne_row_model.h"

struct ViewSelection {
    std::int64_t anchorRow = 0;
    std::int64_t caretRow = 0;
    std::int64_t anchorCell = 0;
    std::int64_t caretCell = 0;
    bool rowMode = false;  // whole rows are selected
    std::int64_t anchorChar = 0;
    std::int64_t caretChar = 0;

    bool IsEmpty() const {
        return anchorRow == caretRow && anchorCell == caretCell && anchorChar == caretChar && !rowMode;
    }
    bool operator==(const ViewSelection&) const = default;

    // 0 the row is not selected, 1 it is, 2 the whole row group of the position is.
    int ClassifyRow(const ElementRowPos& row) const;
};
