// The edit log buffer's view over a multi-line wxTextCtrl. Window code only.
#pragma once

#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "ui/edit_log_buffer.h"

class CWxLogEdit : public ILogEditView {
public:
    explicit CWxLogEdit(wxTextCtrl* edit) : m_edit(edit) {}

    bool HasWindow() const override { return m_edit.get() != nullptr; }
    void LiftTextLimit() override;
    // Line ends become the control's own; the caret goes to the end.
    void ShowText(const WCHAR* text, std::int64_t length) override;
    void UpdateNow() override;

private:
    wxWeakRef<wxTextCtrl> m_edit;
};
