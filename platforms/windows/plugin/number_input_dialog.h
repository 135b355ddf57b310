// CNumberInputDialog ("输入框"): enters a number or a character of a value kind for the debugger; the
// typed text is checked by CheckNumberInput and refused with its message while the dialog stays open.
#pragma once

#include <string>

#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxButton;
class wxTextCtrl;

class CNumberInputDialog : public CMBaseDialog {
public:
    enum ControlId { kIdPrompt = 3062, kIdEdit = 3063, kIdDescription = 3064, kIdHint = 3065 };

    CNumberInputDialog(const WCHAR* initial, const WCHAR* prompt, const WCHAR* description, int kind);
    // Fills the edit and applies the read-only flag, then runs.
    int ShowModal() override;
    wxTextCtrl* GetEdit() const { return m_edit; }

    // kNumberInputEmptyAccepted and kNumberInputReadOnly (number_input_check.h).
    unsigned flags = 0;
    // After OK: the accepted value (an integer in decimal, the character, a decimal number as typed).
    std::u16string result;

private:
    void OnOK(wxCommandEvent& event);

    std::u16string m_initial;
    int m_kind;
    wxTextCtrl* m_edit;
    wxButton* m_ok;
};
