/*
 * A small modal-style form that prompts for a line number and converts what was typed.
 */
#include "editor/line_number_input_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

// The last line number only appears in the prompt; it is not stored, so range checking against it
// is left to the caller.
CLineNumberInputDialog::CLineNumberInputDialog(wxWindow* owner, std::int64_t lastLineNumber)
    : CMBaseDialog(owner, wxID_ANY, wxString::FromUTF8("行号输入")) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxString prompt = wxString::Format(wxString::FromUTF8("行号 (1 - %lld):"), static_cast<long long>(lastLineNumber));
    column->Add(new wxStaticText(this, wxID_ANY, prompt), 0, wxALL, 8);
    m_edit = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1), 0,
                            wxTextValidator(wxFILTER_DIGITS));
    column->Add(m_edit, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, wxString::FromUTF8("确定(&O)")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("取消(&C)")));
    buttons->Realize();
    column->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    // The dialog takes over the sizer here, and the controls belong to it as their parent, so
    // nothing is deleted by hand.
    SetSizerAndFit(column);
    m_edit->SetFocus();
}

// Returns 0 for no usable number: an empty box or an overflowing value fails the conversion, and a
// typed 0 fails the second test.
std::int64_t CLineNumberInputDialog::GetLineNumber() const {
    long long value = 0;
    return m_edit->GetValue().ToLongLong(&value) && value > 0 ? std::int64_t(value) : 0;
}
