// The grid base: accepted colours and the Enter key.
#include "ui/advance_property_grid.h"

#include <wx/propgrid/propgrid.h>

#include "ui/colour_popup.h"
#include "ui/colour_property.h"

CAdvancePropertyGridCtrl::CAdvancePropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                   const wxSize& size, long style)
    : wxPropertyGridManager(parent, id, pos, size, style) {
    // The manager makes no page by itself: the grid shows this one.
    AddPage();
    SelectPage(0);
    Bind(EVT_COLOURPOPUP_ACCEPTED, &CAdvancePropertyGridCtrl::OnColourAccepted, this);
    Bind(wxEVT_CHAR_HOOK, &CAdvancePropertyGridCtrl::OnCharHook, this);
}

// The colour goes into the item as a change of the user's: the grid reports it like a typed value, and
// an item that was being edited is edited again.
void CAdvancePropertyGridCtrl::OnColourAccepted(CColourPopupEvent& event) {
    auto* item = static_cast<CMyPropertyGridColorProperty*>(event.GetResult().owner);
    wxPropertyGrid* grid = GetGrid();
    if (!item || item->GetColour() == event.GetResult().colour) return;
    const bool editing = grid->GetSelection() == item && grid->GetEditorControl();
    if (editing) grid->CommitChangesFromEditor();
    grid->ChangePropertyValue(item, static_cast<long>(event.GetResult().colour));
    if (editing) grid->SelectProperty(item, true);
}

void CAdvancePropertyGridCtrl::OnCharHook(wxKeyEvent& event) {
    wxPropertyGrid* grid = GetGrid();
    const bool plainEnter = (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) &&
                            event.GetModifiers() == wxMOD_NONE;
    if (plainEnter && wxWindow::FindFocus() == grid && grid->GetSelection() && !grid->IsEditorFocused())
        return;
    event.Skip();
}
