// The data of an undo group's start and end records: the element the group concerns, or 0 and the
// selection as element positions, so that undo and redo put the caret back even after rows moved.
#pragma once

#include <cstdint>

#include "editor/view/ne_prg_viewer_wnd.h"

struct EditCaretState {
    std::int64_t elementId = 0;
    CNEPrgViewerWnd::SelectionState selection;
};
static_assert(sizeof(EditCaretState) == 96);
