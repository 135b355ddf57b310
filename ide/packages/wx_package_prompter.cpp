// The package questions in the IDE's own dialogs.
#include "ide/packages/wx_package_prompter.h"

#include <wx/button.h>
#include <wx/msgdlg.h>

#include "ide/shell/ide_messages.h"
#include "ui/detail_msg_box.h"
#include "ui/input_password_dialog.h"
#include "ui/message_box.h"

namespace {
// Asks each package question in a modal dialog over m_parent and turns the dialog's result into
// the caller's terms. The password and detail questions answer true for OK alone, so closing the
// dialog counts as a refusal, while the three-way question gives one of the kAnswer values.
constexpr int kIconKindQuestion = 1;
constexpr int kIconKindWarning = 2;
constexpr int kButtonsOk = 0;
constexpr int kButtonsOkCancel = 1;
}  // namespace

bool CWxPackagePrompter::AskPassword(const WCHAR* prompt, CWString& answer) {
    CInputPasswordDialog dialog(prompt, m_parent);
    // On refusal answer keeps what the caller had in it.
    if (dialog.ShowModal() != wxID_OK) return false;
    answer.Assign(dialog.GetPassword());
    return true;
}

bool CWxPackagePrompter::AskDetail(const WCHAR* caption, const WCHAR* text, bool defaultCancel) {
    CDetailMsgBox box(text, kIconKindQuestion, kButtonsOkCancel, caption, m_parent);
    // Button 0 is OK and button 1 is Cancel, so defaultCancel makes Enter refuse.
    box.Button(defaultCancel ? 1 : 0)->SetDefault();
    return box.ShowModal() == kDetailOk;
}

void CWxPackagePrompter::ShowError(const WCHAR* text) {
    ShowMessageBox(m_parent, GetIdeMessageText(kMsgCaptionError), text, wxOK | wxICON_ERROR);
}

void CWxPackagePrompter::ShowInfo(const WCHAR* text) {
    ShowMessageBox(m_parent, GetIdeMessageText(kMsgCaptionInfo), text, wxOK | wxICON_INFORMATION);
}

void CWxPackagePrompter::ShowWarning(const WCHAR* text) {
    CDetailMsgBox(text, kIconKindWarning, kButtonsOk, GetIdeMessageText(kMsgCaptionWarning), m_parent).ShowModal();
}

int CWxPackagePrompter::AskYesNoCancel(const WCHAR* text) {
    const int button = ShowMessageBox(m_parent, GetIdeMessageText(kMsgCaptionQuestion), text,
                                      wxYES_NO | wxCANCEL | wxICON_QUESTION);
    // Whatever is neither Yes nor No, a closed box included, counts as Cancel.
    return button == wxID_YES ? kAnswerYes : button == wxID_NO ? kAnswerNo : kAnswerCancel;
}
