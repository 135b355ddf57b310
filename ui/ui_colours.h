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
// Replaces the scheme; an empty function restores the default.
void SetUiColourScheme(std::function<COLORREF(int entry)> scheme);
