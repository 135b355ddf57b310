// The edit log buffer's view over a multi-line wxTextCtrl.
#include "ui/wx_log_edit.h"

#include "ui/wx_convert.h"

void CWxLogEdit::LiftTextLimit() {
    // A multi-line control takes any amount of text; only a single-line one has a limit to lift.
    if (m_edit && !m_edit->IsMultiLine()) m_edit->SetMaxLength(0);
}

void CWxLogEdit::ShowText(const WCHAR* text, std::int64_t length) {
    if (!m_edit) return;
    wxString value = ToWxString(text, length);
    value.Replace(wxS("\r\n"), wxS("\n"));
    m_edit->ChangeValue(value);
    const wxTextPos end = m_edit->GetLastPosition();
    m_edit->SetSelection(end, end);
    m_edit->ShowPosition(end);
}

void CWxLogEdit::UpdateNow() {
    if (!m_edit) return;
    m_edit->Refresh();
    m_edit->Update();
}
