// CMyDrakVisualManager: the dark look of the main window: docking panes, tool bars and tab areas in dark
// grey 83 with white text, tabs drawn as outlined shapes, and the menus' text colours (white, black when
// highlighted, grey when disabled) applied to the toolkit's menus as a style sheet.
#pragma once

#include <string>

#include <wx/colour.h>

class wxAuiDockArt;
class wxAuiTabArt;
class wxAuiToolBarArt;

class CMyDrakVisualManager {
public:
    // Highlighted wins over disabled: black; disabled grey 164; else white.
    static wxColour GetMenuItemTextColor(bool highlighted, bool disabled);
    // The menu bar's and menus' text colours as a style sheet of the toolkit.
    static std::string GetMenuStyleSheet();
    // Applies the style sheet to the display's menus (the dark look chosen) or removes it.
    static void ApplyMenuStyle(bool dark);

    // New art objects with the dark colours; the caller hands them to their owners. Tab styles 1 and 2
    // keep the simple art's tab drawing; every tab area is dark grey.
    static wxAuiDockArt* CreateDockArt();
    static wxAuiTabArt* CreateTabArt(int style);
    static wxAuiToolBarArt* CreateToolBarArt();
};

// The look's colours.
inline const wxColour kDrakFace(83, 83, 83);
inline const wxColour kDrakMenuText(255, 255, 255);
inline const wxColour kDrakMenuHighlightText(0, 0, 0);
inline const wxColour kDrakMenuDisabledText(164, 164, 164);
