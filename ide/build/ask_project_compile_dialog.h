// CAskProjectCompileDialog: the warning shown before a project's custom command lines run for the first
// time. The build goes on only through the continue button, which stays disabled until the user has
// ticked that the text was read.
#pragma once

#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxButton;
class wxCheckBox;
class wxTextCtrl;

class CAskProjectCompileDialog : public CMBaseDialog {
public:
    enum ControlId : int { kIdText = 1003, kIdDontAsk = 2181, kIdContinue = 2182, kIdUnderstood = 2183 };

    CAskProjectCompileDialog(wxWindow* owner, const WCHAR* text);

    // After ShowModal: whether the box against asking again was checked when the user continued.
    bool IsDontAskAgain() const { return m_dontAskAgain; }

    // The controls, for the tests.
    wxCheckBox* UnderstoodBox() const { return m_understood; }
    wxCheckBox* DontAskBox() const { return m_dontAsk; }
    wxButton* ContinueButton() const { return m_continue; }

private:
    void OnUnderstood(wxCommandEvent& event);
    void OnContinue(wxCommandEvent& event);

    wxCheckBox* m_understood = nullptr;
    wxCheckBox* m_dontAsk = nullptr;
    wxButton* m_continue = nullptr;
    bool m_dontAskAgain = false;
};
