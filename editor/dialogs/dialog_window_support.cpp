/*
 * Shows a refused form's error and then leads the user to the field to correct, and converts modal
 * results and text lists for the dialogs.
 */
#include "editor/dialogs/dialog_window_support.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "ui/message_box.h"
#include "ui/wx_convert.h"

void ShowFormError(wxWindow* dialog, const EditorFormError& error) {
    // The text is passed as an argument, so a percent sign in it is not read as a format.
    ErrorBoxFormat(dialog, u"%s", error.text.c_str());
    wxWindow* control = error.focusId ? dialog->FindWindow(error.focusId) : nullptr;
    if (!control) return;
    control->SetFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(control)) text->SelectAll();
    else if (auto* combo = dynamic_cast<wxComboBox*>(control)) combo->SelectAll();
}

int EndCodeOf(int modalResult) { return modalResult == 1 || modalResult == 3 ? 1 : 2; }

wxArrayString ToWxArray(const std::vector<std::u16string>& texts) {
    wxArrayString out;
    for (const std::u16string& text : texts) out.Add(ToWxString(text.c_str()));
    return out;
}
