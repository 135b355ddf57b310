// The password dialog.
#include "ui/input_password_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/caption_icons.h"
#include "ui/message_box.h"
#include "ui/resource_images.h"
#include "ui/wx_convert.h"

// Builds a password prompt and checks the input before it lets the dialog end with OK. The
// constructor creates the controls, lays them out in one column and routes both the OK button and
// Enter in the edit to the same handler. That handler alone stores the password, so the member
// stays empty until a non-empty text is accepted.
CInputPasswordDialog::CInputPasswordDialog(const WCHAR* prompt, wxWindow* owner)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"密码输入对话框")) {
    SetSmallCaptionIcon(this, kIconKey);
    m_prompt = new wxStaticText(this, kIdPrompt, ToWxString(IsEmptyText(prompt) ? u"请输入密码:" : prompt));
    // wxTE_PROCESS_ENTER is what makes the control send wxEVT_TEXT_ENTER, which is bound below.
    m_edit = new wxTextCtrl(this, kIdPassword, wxEmptyString, wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(152, 12)), wxTE_PASSWORD | wxTE_PROCESS_ENTER);
    auto* ok = new wxButton(this, wxID_OK, ToWxString(u"确定(&O)"));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)"));
    ok->SetDefault();

    auto* entry = new wxBoxSizer(wxHORIZONTAL);
    entry->Add(m_edit, wxSizerFlags().CenterVertical().Border(wxLEFT, FromDIP(30)));
    const wxBitmap key = LoadResourceImage(GetUiResourceFolder(), kIconKey);
    // When the picture cannot be loaded the row simply holds the edit alone.
    if (key.IsOk()) entry->Add(new wxStaticBitmap(this, wxID_ANY, key), wxSizerFlags().CenterVertical().Border(wxLEFT, FromDIP(10)));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT, FromDIP(12)));
    buttons->Add(cancel);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_prompt, wxSizerFlags().Border(wxALL, FromDIP(10)));
    column->Add(entry, wxSizerFlags().Border(wxRIGHT, FromDIP(10)));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    SetSizerAndFit(column);
    m_edit->SetFocus();

    // OnOk does not skip the event, so wxDialog's own OK handling does not run and an empty
    // password can keep the dialog open.
    Bind(wxEVT_BUTTON, &CInputPasswordDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_TEXT_ENTER, &CInputPasswordDialog::OnOk, this, kIdPassword);
}

void CInputPasswordDialog::OnOk(wxCommandEvent&) {
    const std::u16string text = FromWxString(m_edit->GetValue());
    if (text.empty()) {
        ErrorBoxFormat(this, u"密码不能为空,请输入密码。");
        m_edit->SetFocus();
        return;
    }
    // Stored before the modal loop ends, so that the caller can read it as soon as ShowModal
    // returns.
    m_password.Assign(text.c_str());
    EndModal(wxID_OK);
}
