// The output edit: its log and the activation of a double-clicked line.
#include "ui/output_edit.h"

#include <string_view>

#include "ui/output_line.h"
#include "ui/wx_convert.h"

CMOuputEdit::CMOuputEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : CMColorEdit(parent, id, wxEmptyString, pos, size, style),
      m_view(this),
      m_log(true, &m_view, kBlankChar) {
    Bind(wxEVT_LEFT_DCLICK, &CMOuputEdit::OnDoubleClick, this);
}

void CMOuputEdit::SetLineListener(COutputLineListener* listener) { m_listener.reset(listener); }

std::int64_t CMOuputEdit::ActivateLine(std::int64_t position, bool testOnly) {
    bool selected = false;
    return Activate(position, testOnly, selected);
}

std::int64_t CMOuputEdit::Activate(std::int64_t position, bool testOnly, bool& selected) {
    if (!m_listener) return 0;
    // The control's own text: its positions are the ones the caret and the selection use.
    const wxString value = GetValue();
    const std::wstring_view text(value.wc_str(), value.length());
    OutputLineSpan span;
    if (!FindOutputLine(text, position, span) || span.line >= m_log.GetLineCount()) return 0;

    const std::u16string line = FromWxString(value.Mid(span.start, span.length));
    void* target = nullptr;
    std::int64_t result = 0;
    m_listener->Invoke(&m_log.GetRecord(span.line), line.c_str(), &target, testOnly, &result);
    if (!testOnly && target) {
        SetSelection(span.start, span.start + span.length);
        ShowPosition(span.start);
        selected = true;
    }
    return result;
}

void CMOuputEdit::OnDoubleClick(wxMouseEvent& event) {
    long from = 0, to = 0;
    GetSelection(&from, &to);
    bool selected = false;
    Activate(from, false, selected);
    // The toolkit's own double-click (selecting a word) would replace the selected line.
    if (!selected) event.Skip();
}
