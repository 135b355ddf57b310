// The looks of the main window's docking panes and tabs: the dark look (CMyDrakVisualManager's art), the
// toolkit's own, and one light look for every other choice; tab art by style, tinted from a fixed palette
// when asked.
#pragma once

#include <wx/colour.h>

#include "ui/dark_visual_manager.h"

class wxAuiManager;
class wxAuiTabArt;

inline constexpr int kLookDark = 0;
inline constexpr int kLookToolkit = 11;

// Applies the dock art of the look to the manager (it redraws at the next update).
void ApplyDockLook(wxAuiManager& manager, int look);
// New tab art: styles 1 and 2 the simple art, the others the generic; tinted with the look's palette.
wxAuiTabArt* MakeTabArt(int look, int style, bool autoColour);
// The colour of the n-th tinted tab.
wxColour GetTabTint(int n);
// The background of the dark look's bars.
inline const wxColour& kDarkBack = kDrakFace;
