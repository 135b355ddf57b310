// Where the settings dialog's controls go for a client size: the tree keeps its place, the grid fills
// the rest, the bottom row of buttons is laid out from the right edge, and the jump list ends before the
// page buttons. Window-free, so that the rules are tested as a table.
#pragma once

#include "ui/ui_geometry.h"

struct SettingDialogRects {
    UiRect tree, jumpLabel, jumpList, grid;
    UiRect reset, apply;                            // buttons 3 and 5, on the jump list's row
    UiRect own, saveUi, loadUi, saveAll, loadAll;   // buttons 4, 6, 7, 8 and 9
    UiRect ok, cancel;                              // buttons 1 and 2
};

// The controls' places at the given client size, from their current places: singlePage hides the tree
// (the grid and the jump label move to its left), without fullOptions buttons 6 and 7 are hidden and
// keep their places.
SettingDialogRects LayoutSettingDialog(const SettingDialogRects& current, UiSize client, bool singlePage,
                                       bool fullOptions);

// The name column's share (per cent) to remember when the dialog closes: left x 100 / width, clamped to
// 20 ... 80; false for a zero width or a share within 10 of the stored one.
bool ColumnShareToStore(int left, int width, int stored, int& share);
