// The base of every dialog: picks an owner when the caller names none, and follows its monitor's
// resolution changes unless it is maximised. Window code only.
#pragma once

#include <wx/dialog.h>

#include <optional>

#include "ui/ui_geometry.h"

class CMBaseDialog : public wxDialog {
public:
    CMBaseDialog() = default;
    CMBaseDialog(wxWindow* owner, wxWindowID id, const wxString& title,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxDEFAULT_DIALOG_STYLE) {
        Create(owner, id, title, pos, size, style);
    }
    // Without an owner the dialog is owned by ChooseDialogOwner's choice; with none of those it has
    // no parent at all (the desktop's).
    bool Create(wxWindow* owner, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

private:
    void OnDpiChanged(wxDPIChangedEvent& event);
};

// The owner of a dialog: the owner given, else the active window, else the application's main window,
// else null. A window object without a native window counts as absent.
wxWindow* ChooseDialogOwner(wxWindow* owner);
wxWindow* PickDialogOwner(wxWindow* owner, wxWindow* active, wxWindow* main);

// The rectangle the system suggests for a window after its resolution changed: the same one where
// coordinates are logical pixels (GTK), else the size scaled by the change.
UiRect SuggestedDpiChangeRect(const UiRect& current, int oldDpi, int newDpi, bool logicalPixels);
// Where a dialog goes after a resolution change: nowhere when it is maximised, else the suggestion.
std::optional<UiRect> DpiChangeTarget(bool maximised, const UiRect& suggested);
