// The combo box that ignores the mouse wheel.
#include "ui/my_combo_box.h"

CMyComboBox::CMyComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         const wxArrayString& choices, long style)
    : wxComboBox(parent, id, wxEmptyString, pos, size, choices, style) {
    // Not passed on: neither the control nor its owner sees the wheel.
    Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});
}
