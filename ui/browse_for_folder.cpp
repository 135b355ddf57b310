// The folder picker.
#include "ui/browse_for_folder.h"

#include <wx/dirdlg.h>

#include "port/os_path.h"

// Converts the stored start folder to a system path for the dialog and the chosen path back;
// cancelling leaves result empty.
bool BrowseForFolder(wxWindow* parent, const WCHAR* initialFolder, CWString& result) {
    result.Free();
    wxDirDialog dialog(parent, wxDirSelectorPromptStr, wxString::FromUTF8(ToOsPath(initialFolder)));
    if (dialog.ShowModal() != wxID_OK) return false;
    result.Assign(FromOsPath(dialog.GetPath().utf8_string()).c_str());
    return !result.IsEmpty();
}
