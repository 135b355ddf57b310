// CMyComboBox: a combo box that ignores the mouse wheel, so scrolling a dialog over it never changes
// its selection.
#pragma once

#include <wx/combobox.h>

class CMyComboBox : public wxComboBox {
public:
    CMyComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, const wxArrayString& choices = {}, long style = 0);
};
