// The IDE's answers to the package questions: its password dialog, the detail box with OK and Cancel,
// and error and information boxes over the given parent window.
#pragma once

#include "ide/packages/package_prompter.h"

class wxWindow;

class CWxPackagePrompter : public IPackagePrompter {
public:
    explicit CWxPackagePrompter(wxWindow* parent) : m_parent(parent) {}

    bool AskPassword(const WCHAR* prompt, CWString& answer) override;
    bool AskDetail(const WCHAR* caption, const WCHAR* text, bool defaultCancel) override;
    void ShowError(const WCHAR* text) override;
    void ShowInfo(const WCHAR* text) override;
    void ShowWarning(const WCHAR* text) override;
    int AskYesNoCancel(const WCHAR* text) override;

private:
    wxWindow* m_parent;
};
