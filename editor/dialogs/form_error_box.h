// Showing a form's refusal in its dialog: the error box, then the named control focused with its text
// selected.
#pragma once

#include "editor/dialogs/form_error.h"

class wxWindow;

void ShowFormError(wxWindow* dialog, const EditorFormError& error);
// The dialog's end code for a modal run: 1 for button 1 (or the code given to EndModal), else 2.
int EndCodeOf(int modalResult);
