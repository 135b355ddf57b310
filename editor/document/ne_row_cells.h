// The cells of a display row as the editor shows them: captions of a table's header row, the texts of a
// declaration's data rows with their styles, and the one line cell of comment and statement rows.
#pragma once

#include <vector>

#include "editor/document/ne_line_colouring.h"
#include "editor/document/ne_row_model.h"

// The fixed label text a cell names (1-based, as NERowCell::textSource), or null.
const WCHAR* GetCellLabelText(int textSource);

// Fills one cell per column of the row (only the cell at onlyCell when it is 0 or more); the header and
// name captions of a component program (document kind 2) read "部件...". coloured false gives line cells
// one run in the normal style.
void BuildRowCells(const ElementRowPos& pos, std::vector<NERowCell>& cells, int docKind, int onlyCell,
                   bool coloured, const NEReservedWord* reserved);
