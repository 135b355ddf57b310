// The sizes the module selection and module uninstall dialogs share for the run of the program: the
// dialog's last size (none while it was maximised) and its list column's width, in DPI-free units.
#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;
class wxWindow;

struct CModuleDialogSizes {
    int listWidth = 0;
    wxSize size;

    // The kept list width in the window's pixels, else the default (DPI-free).
    int ListWidth(const wxWindow& window, int defaultWidth) const;
    // The kept size, at least 600 x 500; maximised while none is kept.
    void Restore(wxTopLevelWindow& window) const;
    // Keeps the window's size (none when maximised) and the list width in pixels.
    void Keep(const wxTopLevelWindow& window, int listWidthPixels);
};

CModuleDialogSizes& ModuleDialogSizes();

// The list column's width within 100 pixels (DPI-free) and the client width less that.
int ClampModuleListWidth(const wxWindow& window, int width);
