// The windows that own the IDE's message boxes and dialogs, chosen from the active window, the splash
// window and the main window (each null when there is none); null stands for the desktop.
#pragma once

class wxWindow;

// The active window unless it is the splash window; else the main window.
wxWindow* ChooseMessageBoxParent(wxWindow* active, wxWindow* splash, wxWindow* mainWindow);
// The active window when it is the main window, or when it is not the splash window and lies within
// the main window as a child (not as a window it owns, such as a dialog; any window while there is no
// main window); else the main window.
wxWindow* ChooseDialogParent(wxWindow* active, wxWindow* splash, wxWindow* mainWindow);
