// The build-tools installer prompt.
#include "platforms/windows/plugin/install_vs2019_build_tool_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "platforms/windows/plugin/pw_dialog_support.h"
#include "platforms/windows/plugin/pw_history_setting.h"
#include "platforms/windows/plugin/pw_message_box.h"
#include "port/file_system.h"
#include "port/library.h"
#include "port/os_path.h"
#include "port/process.h"
#include "port/text_codec.h"
#include "ui/message_box.h"
#include "ui/wx_convert.h"

namespace {

// Shows the instructions for the build tools and, after a confirmation, starts their installer as
// a process of its own. A build comes in through OfferBuildToolsInstaller, which first looks at
// the history setting that the check box writes. OnStart takes the path from GetInstallerPath,
// which rests on the program folder found at construction.
constexpr int kTextInstructions = 70;
constexpr int kTextConfirmInstall = 71;
constexpr int kIconInstaller = 3041;
constexpr WCHAR kInstallerName[] = u"tools\\vs_buildtools";

// The folder of the running program, where the IDE's tools lie.
std::u16string RunningProgramFolder() {
    const std::string program = GetModuleFilePath(nullptr);
    // The cut keeps the last slash, so "/a/b/ide" gives "/a/b/". Without a slash, npos + 1 wraps
    // to 0 and the folder is empty.
    const std::string folder = program.substr(0, program.rfind('/') + 1);
    return FromOsPath(folder);
}

}  // namespace

CInstallVS2019BuildToolDialog::CInstallVS2019BuildToolDialog(const WCHAR* leadingText)
    : CMBaseDialog(GetPluginDialogOwner(), wxID_ANY, wxString::FromUTF8("安装VS2019生成工具"),
                   wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      programFolder(RunningProgramFolder()) {
    SetPluginDialogIcon(*this, kIconInstaller);
    const bool leading = !IsEmptyText(leadingText);
    // A blank line sets the caller's text apart from the instructions that follow it.
    std::u16string text = leading ? std::u16string(leadingText) + u"\r\n\r\n" : std::u16string();
    text += GetWinMessageText(kTextInstructions);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_text = new wxTextCtrl(this, kIdText, ToWxString(ToEditControlText(text.c_str()).c_str()),
                            wxDefaultPosition, wxSize(640, 420), wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL);
    column->Add(m_text, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_doNotAsk = new wxCheckBox(this, kIdDoNotAskAgain, wxString::FromUTF8("以后不再询问"));
    // The check box is of use only when a build asked; a dialog opened without a leading text
    // hides it, but the control still exists for GetDoNotAskAgain.
    m_doNotAsk->Show(leading);
    buttons->Add(m_doNotAsk, 0, wxALIGN_CENTER_VERTICAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, 1, wxString::FromUTF8("开始安装(&S)")), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, 2, wxString::FromUTF8("关闭(&C)")));
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(column);
    // The Escape key acts as the button with id 2, the closing one.
    SetEscapeId(2);
    BindEndingButton(*this, 2);
    Bind(wxEVT_CHECKBOX, &CInstallVS2019BuildToolDialog::OnDoNotAskAgain, this, kIdDoNotAskAgain);
    Bind(wxEVT_BUTTON, &CInstallVS2019BuildToolDialog::OnStart, this, 1);
}

int CInstallVS2019BuildToolDialog::ShowModal() {
    // The caret and the view go to the start because the text can be longer than the window shows.
    m_text->SetInsertionPoint(0);
    m_text->ShowPosition(0);
    m_text->SetFocus();
    return CMBaseDialog::ShowModal();
}

std::u16string CInstallVS2019BuildToolDialog::GetInstallerPath() const {
    return programFolder + kInstallerName;
}

void CInstallVS2019BuildToolDialog::OnDoNotAskAgain(wxCommandEvent&) {
    // The sense is inverted: a checked box stores 0, "do not ask". The setting changes at the
    // click, so it holds however the dialog is closed afterwards.
    g_pwHistorySetting.ask_install_vs2019_build_tool = m_doNotAsk->IsChecked() ? 0 : 1;
}

void CInstallVS2019BuildToolDialog::OnStart(wxCommandEvent&) {
    const std::string path = ToOsPath(GetInstallerPath().c_str());
    // The messages show the converted path that is really looked up, not the stored form.
    const std::u16string shown = Utf8ToUtf16(path.data(), path.size());
    IComPluginOwner* owner = WinPlugin().GetOwner();
    FileStatus status;
    // A folder of that name is refused like a missing file. The dialog stays open in both cases.
    if (!GetTargetStatus(path, status) || status.kind != FileKind::File) {
        ShowCatalogueMessageBox(owner, this, kPwMsgFileNotFound, shown.c_str());
        return;
    }
    // Answering no returns to the open dialog, so the instructions can still be read.
    if (!AskYesNo(this, u"%s", GetWinMessageText(kTextConfirmInstall))) return;
    if (!StartDetachedProcess({path}))
        ShowCatalogueMessageBox(owner, this, kPwMsgToolStartFailed, shown.c_str());
    // This is reached after a failed start too, once its message has been shown.
    EndModal(1);
}

bool OfferBuildToolsInstaller(const WCHAR* leadingText) {
    // The result tells whether the dialog was shown, not whether the installer was started:
    // closing it without installing gives true as well.
    if (!g_pwHistorySetting.ask_install_vs2019_build_tool) return false;
    CInstallVS2019BuildToolDialog dialog(leadingText);
    dialog.ShowModal();
    return true;
}
