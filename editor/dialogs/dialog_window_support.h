// What the dialog windows share: showing a form's refusal (the error box, then the named control
// focused with its text selected), the end code of a modal run and the lists of their choice controls.
#pragma once

#include <wx/arrstr.h>

#include <string>
#include <vector>

#include "editor/dialogs/form_error.h"

class wxWindow;

void ShowFormError(wxWindow* dialog, const EditorFormError& error);
// The dialog's end code for a modal run: 1 for button 1 (or the code given to EndModal), else 2.
int EndCodeOf(int modalResult);
// The texts as the toolkit's string list.
wxArrayString ToWxArray(const std::vector<std::u16string>& texts);
