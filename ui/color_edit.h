// CMColorEdit: an edit control coloured from the IDE's user-interface scheme (text and background rows
// of a colour provider), or left to its default colouring without one.
#pragma once

#include <wx/textctrl.h>

#include "ui/ui_colours.h"

class CMColorEdit : public wxTextCtrl {
public:
    // The colours come from the application's scheme until SetColourProvider replaces it.
    CMColorEdit(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // An empty provider gives the control back its default colouring.
    void SetColourProvider(UiRowColours provider);
    // Takes the provider's colours again (after the scheme changed).
    void ApplyColours();

private:
    UiRowColours m_provider;
};
