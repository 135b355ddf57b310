// Choosing the owner window of message boxes and dialogs.
#include "ide/shell/window_parents.h"

#include <wx/window.h>

// Both choices fall back to the main window when the active window is null or the splash; dialogs
// also reject active windows outside the main window.
wxWindow* ChooseMessageBoxParent(wxWindow* active, wxWindow* splash, wxWindow* mainWindow) {
    return active && active != splash ? active : mainWindow;
}

wxWindow* ChooseDialogParent(wxWindow* active, wxWindow* splash, wxWindow* mainWindow) {
    if (active && active != splash &&
        (!mainWindow || active == mainWindow || mainWindow->IsDescendant(active)))
        return active;
    return mainWindow;
}
