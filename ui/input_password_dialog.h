// CInputPasswordDialog: asks for a password (a protected module package being opened). An empty password
// is refused with an error box and the dialog stays open.
#pragma once

#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxStaticText;
class wxTextCtrl;

class CInputPasswordDialog : public CMBaseDialog {
public:
    enum ControlId : int { kIdPrompt = 2124, kIdPassword = 2112 };

    // A null or empty prompt keeps the dialog's own ("请输入密码:").
    explicit CInputPasswordDialog(const WCHAR* prompt = nullptr, wxWindow* owner = nullptr);

    // The password after ShowModal returned wxID_OK; empty otherwise.
    const WCHAR* GetPassword() const { return m_password.GetText(); }

    wxStaticText* PromptText() const { return m_prompt; }
    wxTextCtrl* PasswordEdit() const { return m_edit; }

private:
    void OnOk(wxCommandEvent& event);

    CWString m_password;
    wxStaticText* m_prompt = nullptr;
    wxTextCtrl* m_edit = nullptr;
};
