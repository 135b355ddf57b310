// The images of the new-item lists.
#include "ide/new_items/new_item_images.h"

#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>

#include "port/os_path.h"

// Reads picture files and puts 32 x 32 bitmaps into a list's images; failure is told by the
// result, an invalid bitmap or -1.
wxBitmap LoadNewItemBitmapFile(const std::u16string& path) {
    if (path.empty()) return {};
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
    // Holds back the toolkit's own error messages while a missing or unreadable picture is tried.
    wxLogNull quiet;
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(ToOsPath(path.c_str())))) return {};
    return wxBitmap(image);
}

int AddNewItemImage(wxImageList& images, const wxBitmap& bitmap) {
    if (!bitmap.IsOk() || bitmap.GetWidth() != kNewItemImageSize || bitmap.GetHeight() != kNewItemImageSize)
        return -1;
    return images.Add(bitmap, wxColour(255, 0, 255));
}
