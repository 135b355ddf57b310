// Column widths of a declaration table: the widest content of the elements the table shows, at least the
// column's caption, with user-set widths of the two adjustable columns. A method and its parameters share
// one set (the two tables line up); a run of constants or variables shares one keyed by its first element.
#pragma once

#include <cstdint>

#include "editor/document/ne_row_model.h"

class CPrgElement;
struct NELayout;

inline constexpr int kNEColumnKindCount = 15;

struct NEColumnWidths {
    const CPrgElement* key = nullptr;  // the table the widths belong to; null before a pass
    std::int32_t widths[kNEColumnKindCount] = {};  // by column kind
};

// The element whose table the row belongs to (null for comment and statement rows).
const CPrgElement* GetColumnWidthKey(const ElementRowPos& pos);
// Width of the row's table from its element's indent (less the text origin), for copying it as an image.
std::int32_t GetTableWidth(const NELayout& layout, const ElementRowPos& pos, const NEColumnWidths& widths);
// Fills the widths for the row's table; returns at once when they are for that table already.
void ComputeColumnWidths(const NELayout& layout, const ElementRowPos& pos, NEColumnWidths& out);
