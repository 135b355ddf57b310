// CLineNumberInputDialog ("行号输入"): asks for the line to go to, 1 up to the document's last line.
#pragma once

#include <cstdint>

#include "editor/dialogs/line_number_form.h"
#include "ui/base_dialog.h"

class wxTextCtrl;

class CLineNumberInputDialog : public CMBaseDialog {
public:
    CLineNumberInputDialog(wxWindow* owner, CLineNumberForm& form);
    wxTextCtrl* GetEdit() const { return m_edit; }

private:
    void OnOK(wxCommandEvent& event);

    CLineNumberForm& m_form;
    wxTextCtrl* m_edit = nullptr;
};

// Runs the dialog (or the script of the tests); the chosen line, or -1 when cancelled.
std::int64_t RunLineNumberDialog(wxWindow* owner, std::int64_t lastLineNumber);
