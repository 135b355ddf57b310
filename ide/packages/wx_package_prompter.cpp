// Plain toolkit boxes for the package questions.
#include "ide/packages/wx_package_prompter.h"

#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "ide/shell/ide_messages.h"
#include "ui/message_box.h"
#include "ui/wx_convert.h"

bool CWxPackagePrompter::AskPassword(const WCHAR* prompt, CWString& answer) {
    wxPasswordEntryDialog dialog(m_parent, ToWxString(prompt),
                                 ToWxString(GetIdeMessageText(kMsgCaptionQuestion)));
    if (dialog.ShowModal() != wxID_OK) return false;
    answer.Assign(FromWxString(dialog.GetValue()).c_str());
    return true;
}

bool CWxPackagePrompter::AskDetail(const WCHAR* caption, const WCHAR* text, bool defaultCancel) {
    const long style = wxOK | wxCANCEL | wxICON_QUESTION | (defaultCancel ? wxCANCEL_DEFAULT : 0);
    return ShowMessageBox(m_parent, caption, text, style) == wxID_OK;
}

void CWxPackagePrompter::ShowError(const WCHAR* text) {
    ShowMessageBox(m_parent, GetIdeMessageText(kMsgCaptionError), text, wxOK | wxICON_ERROR);
}

void CWxPackagePrompter::ShowInfo(const WCHAR* text) {
    ShowMessageBox(m_parent, GetIdeMessageText(kMsgCaptionInfo), text, wxOK | wxICON_INFORMATION);
}
