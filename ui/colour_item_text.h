// The text of a colour item in the property grids, and its reading back. Colours are 0x00BBGGRR; the
// automatic colour, when the item has a label for it, shows as that label. Window-free.
#pragma once

#include <cstdint>

#include "base/wstring.h"
#include "port/win_types.h"

struct ColourItemText {
    bool hex = false;                           // "%06X" of the value instead of red, green, blue
    COLORREF automaticColour = static_cast<COLORREF>(-1);
    const WCHAR* automaticLabel = kEmptyText;   // empty: no automatic colour
};

// The label for the automatic colour; otherwise "%02X%02X%02X" of red, green, blue, or with hex
// "%06X" of the value; -1 (no colour) shows the label, empty without one.
const WCHAR* FormatColourItemText(COLORREF colour, const ColourItemText& form, CWString& out);
// Reads a typed text (blanks trimmed): the label gives the automatic colour, otherwise the leading
// hexadecimal digits (six of red, green, blue, or with hex the value cut to 32 bits). False, leaving
// colour alone, for an empty text.
bool ParseColourItemText(const WCHAR* text, const ColourItemText& form, COLORREF& colour);
