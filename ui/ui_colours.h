// The IDE's user-interface colour scheme as the shared controls read it: numbered entries (0
// background, 3 text, 4 highlight, 6 lowlight, 7 remark, 10 border, 14 selected text, 15 selection
// background, ...). The program installs its scheme; until then a light default answers.
#pragma once

#include <functional>

#include "port/win_types.h"

enum UiColourEntry : int {
    kUiColourBackground = 0,
    kUiColourText = 3,
    kUiColourHighlight = 4,
    kUiColourLowlight = 6,
    kUiColourRemark = 7,
    kUiColourBorder = 10,
    kUiColourSelectedText = 14,
    kUiColourSelectionBack = 15,
};

COLORREF GetUiSchemeColour(int entry);
// The colour of a row as the colour provider lent to windows numbers them: rows 0 to 11 stand for the
// entries 3, 4, 5, 6, 14, 0, 1, 2, 15, 10, 11 and 12 (row 0 the text, row 5 the background). Other rows
// read as the background.
COLORREF GetUiRowColour(int row);
// Where a control reads the colours of its rows: the scheme's (GetUiRowColour) or a provider's.
using UiRowColours = std::function<COLORREF(int row)>;
inline constexpr int kUiRowText = 0;
inline constexpr int kUiRowBackground = 5;
// Replaces the scheme; an empty function restores the default.
void SetUiColourScheme(std::function<COLORREF(int entry)> scheme);
