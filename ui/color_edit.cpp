// The coloured edit control.
#include "ui/color_edit.h"

#include "ui/wx_convert.h"

CMColorEdit::CMColorEdit(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style), m_provider(GetUiRowColour) {
    ApplyColours();
}

// Recolours the control at once, so no separate ApplyColours call is needed after changing the
// provider.
void CMColorEdit::SetColourProvider(UiRowColours provider) {
    m_provider = std::move(provider);
    ApplyColours();
}

void CMColorEdit::ApplyColours() {
    if (m_provider) {
        SetForegroundColour(ToWxColour(m_provider(kUiRowText)));
        SetBackgroundColour(ToWxColour(m_provider(kUiRowBackground)));
    } else {
        // The null colour clears one set earlier; without this a control that loses its provider
        // would keep the old scheme's colours.
        SetForegroundColour(wxNullColour);
        SetBackgroundColour(wxNullColour);
    }
    Refresh();
}
