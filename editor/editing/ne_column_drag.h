// The state of a column border drag in an editor window: which elements' widths change, where the
// column starts, where the border line stands, and the rows the line spans.
#pragma once

#include <cstdint>
#include <vector>

struct NEColumnDrag {
    bool active = false;
    int border = 0;                  // 2 the initial value, 5 the attribute value
    std::vector<std::uint64_t> ids;  // the elements whose width changes; the first names the undo step
    std::int32_t start = 0;          // x of the column's start
    std::int32_t origin = 0;         // x of the border when the drag began
    std::int32_t x = 0;              // x of the border line now
    std::int32_t top = 0, bottom = 0;
};
