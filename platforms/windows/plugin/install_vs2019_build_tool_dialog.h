// CInstallVS2019BuildToolDialog ("安装VS2019生成工具"): explains how to install and configure the build
// tools and starts their installer, "tools/vs_buildtools" in the IDE's program folder. Opened by the
// plug-in's command without a leading text, and by a build that finds no native compiler with one; then
// a check box turns the question off for later builds.
#pragma once

#include <string>

#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxCheckBox;
class wxTextCtrl;

class CInstallVS2019BuildToolDialog : public CMBaseDialog {
public:
    enum ControlId { kIdText = 3001, kIdDoNotAskAgain = 3003 };

    explicit CInstallVS2019BuildToolDialog(const WCHAR* leadingText);
    // Puts the caret at the start of the text, then runs.
    int ShowModal() override;

    wxTextCtrl* GetText() const { return m_text; }
    wxCheckBox* GetDoNotAskAgain() const { return m_doNotAsk; }
    // The installer's path: the program folder (stored form, ending with '\') + "tools\vs_buildtools".
    std::u16string GetInstallerPath() const;

    // The IDE's program folder, stored form ending with '\'.
    std::u16string programFolder;

private:
    void OnDoNotAskAgain(wxCommandEvent& event);
    void OnStart(wxCommandEvent& event);

    wxTextCtrl* m_text;
    wxCheckBox* m_doNotAsk;
};

// The build's offer of the installer: shows the dialog with the text while the history option
// "ask_install_vs2019_build_tool" is set; false, showing nothing, when it is not.
bool OfferBuildToolsInstaller(const WCHAR* leadingText);
