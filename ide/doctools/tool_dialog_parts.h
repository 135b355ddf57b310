// Parts the document tools' dialogs share: the check list (a wxCheckListBox in the 9-point GUI font
// that scrolls sideways for long paths) and a folder field with its "..." button.
#pragma once

#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

wxCheckListBox* CreateToolCheckList(wxWindow* parent, wxWindowID id);
// The field and a "..." button (browseId) in a row; the button puts the folder chosen with
// BrowseForFolder into the field, selected, with the focus.
wxSizer* CreateFolderRow(wxWindow* dialog, wxTextCtrl* field, int browseId);
