/*
 * Asks for a line number in a small modal window and hands the typed text to the form, which
 * judges and limits it. RunLineNumberDialog builds the form, runs the window over it and reads the
 * chosen line back only when the run ended with 1.
 */
#include "editor/dialogs/line_number_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "editor/dialogs/dialog_images.h"
#include "editor/dialogs/dialog_window_support.h"
#include "ui/wx_convert.h"

CLineNumberInputDialog::CLineNumberInputDialog(wxWindow* owner, CLineNumberForm& form)
    : CMBaseDialog(owner, wxID_ANY, wxString::FromUTF8("行号输入")), m_form(form) {
    SetIcon(LoadDialogIcon(kIconLineNumber));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, CLineNumberForm::kIdPrompt, ToWxString(form.Prompt().c_str())), 0, wxALL, 8);
    // The validator accepts digits only, so a minus sign can't be typed; the range is left to the
    // form, which applies it on OK.
    m_edit = new wxTextCtrl(this, CLineNumberForm::kIdNumber, wxEmptyString, wxDefaultPosition, wxSize(200, -1), 0,
                            wxTextValidator(wxFILTER_DIGITS));
    column->Add(m_edit, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, 1, wxString::FromUTF8("确定(&O)"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, 2, wxString::FromUTF8("取消(&C)")));
    column->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(column);
    SetAffirmativeId(1);
    SetEscapeId(2);
    Bind(wxEVT_BUTTON, &CLineNumberInputDialog::OnOK, this, 1);
    m_edit->SetFocus();
}

void CLineNumberInputDialog::OnOK(wxCommandEvent&) {
    EditorFormError error;
    // EndModal runs only after the form accepts the text, so an empty box leaves the dialog open.
    if (m_form.Confirm(FromWxString(m_edit->GetValue()), error)) EndModal(1);
    else ShowFormError(this, error);
}

std::int64_t RunLineNumberDialog(wxWindow* owner, std::int64_t lastLineNumber) {
    CLineNumberForm form(lastLineNumber);
    const int end = RunEditorDialog(form, [&] {
        CLineNumberInputDialog dialog(owner, form);
        return EndCodeOf(dialog.ShowModal());
    });
    return end == 1 ? form.ChosenLine() : -1;
}
