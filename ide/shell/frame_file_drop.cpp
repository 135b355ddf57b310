// Files dropped on the main window.
#include "ide/shell/frame_file_drop.h"

#include "port/os_path.h"

// Calls m_opener before testing opened, so that one success does not keep later files from
// opening.
bool CFrameFileDrop::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
    bool opened = false;
    for (const wxString& file : files)
        opened = m_opener(FromOsPath(file.ToStdString(wxConvUTF8)).c_str()) || opened;
    return opened;
}
