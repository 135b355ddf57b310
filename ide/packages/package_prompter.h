// The questions and boxes of making and installing packages and of changing a project's modules, behind one interface so that the logic
// runs without windows: the IDE answers with its dialogs, tests with a script.
#pragma once

#include "base/wstring.h"

class IPackagePrompter {
public:
    // A password (or passphrase) prompt; false when cancelled.
    virtual bool AskPassword(const WCHAR* prompt, CWString& answer) = 0;
    // A detail box with two buttons; true only for the first. defaultCancel makes the second the default.
    virtual bool AskDetail(const WCHAR* caption, const WCHAR* text, bool defaultCancel) = 0;
    virtual void ShowError(const WCHAR* text) = 0;
    virtual void ShowInfo(const WCHAR* text) = 0;
    // The detail box of warning lines, with one button.
    virtual void ShowWarning(const WCHAR* text) = 0;
    // A Yes/No/Cancel question: kAnswerYes, kAnswerNo or kAnswerCancel.
    enum Answer : int { kAnswerCancel = -1, kAnswerNo = 0, kAnswerYes = 1 };
    virtual int AskYesNoCancel(const WCHAR* text) = 0;

protected:
    ~IPackagePrompter() = default;
};
