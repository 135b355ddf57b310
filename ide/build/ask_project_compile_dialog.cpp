// The custom command line warning before a build.
#include "ide/build/ask_project_compile_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "ui/wx_convert.h"

// Shows the command text read-only and lets the build go on only after the user ticks the box that
// confirms it was read. That box switches the continue button through OnUnderstood, and OnContinue
// stores the other box's state before it ends the dialog with wxID_OK.
CAskProjectCompileDialog::CAskProjectCompileDialog(wxWindow* owner, const WCHAR* text)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"警告:"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* textCtrl = new wxTextCtrl(this, kIdText, ToWxString(text), wxDefaultPosition,
                                    FromDIP(wxSize(520, 260)), wxTE_MULTILINE | wxTE_READONLY);
    // Puts the caret at the start so that the text is read from its top.
    textCtrl->SetInsertionPoint(0);
    m_understood =
        new wxCheckBox(this, kIdUnderstood, ToWxString(u"确认已经完整阅读并理解上方信息并自行承担相应后果"));
    m_dontAsk = new wxCheckBox(this, kIdDontAsk, ToWxString(u"对本项目的以上命令行内容不再询问"));
    m_continue = new wxButton(this, kIdContinue, ToWxString(u"继续编译(&O)"));
    m_continue->Disable();
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWxString(u"中止编译(&C)"));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_continue, 0, wxRIGHT, FromDIP(8));
    buttons->Add(cancel);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(textCtrl, 1, wxEXPAND | wxALL, FromDIP(10));
    column->Add(m_understood, 0, wxLEFT | wxRIGHT, FromDIP(10));
    column->Add(m_dontAsk, 0, wxALL, FromDIP(10));
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(column);
    // The initial focus is on the abort button, so a key pressed by habit does not start the
    // build.
    cancel->SetFocus();
    Bind(wxEVT_CHECKBOX, &CAskProjectCompileDialog::OnUnderstood, this, kIdUnderstood);
    Bind(wxEVT_BUTTON, &CAskProjectCompileDialog::OnContinue, this, kIdContinue);
}

// Works both ways: clearing the tick disables the button again.
void CAskProjectCompileDialog::OnUnderstood(wxCommandEvent&) { m_continue->Enable(m_understood->GetValue()); }

void CAskProjectCompileDialog::OnContinue(wxCommandEvent&) {
    if (!m_understood->GetValue()) return;
    // Copied just on this path, so aborting leaves the answer false even with the box ticked.
    m_dontAskAgain = m_dontAsk->GetValue();
    EndModal(wxID_OK);
}
