// CLineNumberInputDialog ("行号输入"): asks for the line to go to, 1 up to the document's last line
// number. Window code only.
#pragma once

#include <cstdint>

#include "ui/base_dialog.h"

class wxTextCtrl;

class CLineNumberInputDialog : public CMBaseDialog {
public:
    CLineNumberInputDialog(wxWindow* owner, std::int64_t lastLineNumber);
    // The line typed; 0 when the text is no number.
    std::int64_t GetLineNumber() const;
    wxTextCtrl* GetEdit() const { return m_edit; }

private:
    wxTextCtrl* m_edit = nullptr;
};
