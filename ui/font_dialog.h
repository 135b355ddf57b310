// The font dialog on a font text (the settings' "face, size, ..." form): screen fonts, and only
// monospace families when asked.
#pragma once

#include "base/wstring.h"

class wxWindow;

// The dialog starting at the font text; after OK the chosen font's text is in fontText. False when
// cancelled.
bool ChooseFontText(wxWindow* parent, CWString& fontText, bool fixedPitchOnly);
