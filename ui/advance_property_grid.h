// CAdvancePropertyGridCtrl: the property grid the system's grids derive from: the toolkit's grid in its
// manager (header and description box), taking accepted colours from CColourPopup into the colour item
// that opened it, and keeping a plain Enter on the grid from pressing the dialog's default button.
#pragma once

#include <wx/propgrid/manager.h>

class CColourPopupEvent;

class CAdvancePropertyGridCtrl : public wxPropertyGridManager {
public:
    CAdvancePropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = wxPG_DESCRIPTION);

private:
    void OnColourAccepted(CColourPopupEvent& event);
    void OnCharHook(wxKeyEvent& event);
};
