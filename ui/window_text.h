// Setting a window's text only when it changes, so that an unchanged text sends no change notification
// and causes no repaint.
#pragma once

#include "port/win_types.h"

class wxWindow;

// Compares the whole current text with text, unit by unit; an edit field's text is its value, any other
// window's its label.
void SetWindowTextIfChanged(wxWindow* window, const WCHAR* text);
