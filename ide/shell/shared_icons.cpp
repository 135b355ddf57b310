// Reading the shared icon strips and handing them out as bitmaps.
#include "ide/shell/shared_icons.h"

#include <wx/log.h>

#include "port/os_path.h"

bool CSharedIconBitmaps::Load(int index, const WCHAR* path) {
    if (index < 0 || index >= kCount || IsEmptyText(path)) return false;
    wxLogNull quiet;  // a file that does not load is not worth a message: the strip stays as it was
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(ToOsPath(path)), wxBITMAP_TYPE_BMP) || !image.IsOk()) return false;
    m_images[index] = image;
    m_bitmaps[index].reset();
    return true;
}

const wxBitmap* CSharedIconBitmaps::Get(int index) {
    if (index < 0 || index >= kCount || !m_images[index].IsOk()) return nullptr;
    if (!m_bitmaps[index]) m_bitmaps[index] = std::make_unique<wxBitmap>(m_images[index]);
    return m_bitmaps[index].get();
}
