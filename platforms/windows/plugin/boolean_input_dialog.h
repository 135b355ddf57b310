// CBooleanInputDialog ("逻辑值输入框"): chooses a logical value, "真" or "假", for the debugger.
#pragma once

#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxButton;
class wxChoice;

class CBooleanInputDialog : public CMBaseDialog {
public:
    enum ControlId { kIdPrompt = 3062, kIdDescription = 3064, kIdList = 3067 };

    CBooleanInputDialog(bool initial, const WCHAR* prompt, const WCHAR* description);
    // Fills the controls for the initial value and the read-only state, then runs.
    int ShowModal() override;

    // Shows the value only: "(只读)" after the caption, the list and OK disabled.
    bool readOnly = false;
    // After OK: whether "真" was chosen.
    bool result = false;

private:
    void OnOK(wxCommandEvent& event);

    bool m_initial;
    wxChoice* m_list;
    wxButton* m_ok;
    int m_truePosition = 0;
    int m_falsePosition = 1;
};
