// Images by resource id.
#include "ui/resource_images.h"

#include <wx/filefn.h>
#include <wx/image.h>

std::string ResourceImagePath(const std::string& dataFolder, std::int64_t id) {
    std::string path = dataFolder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "res/" + std::to_string(id) + ".png";
}

wxBitmap LoadResourceImage(const std::string& dataFolder, std::int64_t id) {
    const wxString path = wxString::FromUTF8(ResourceImagePath(dataFolder, id));
    if (id <= 0 || !wxFileExists(path)) return wxBitmap();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) return wxBitmap();
    return wxBitmap(image);
}

wxBitmap CutStripImage(const wxBitmap& strip, int index, int size) {
    if (!strip.IsOk() || index < 0 || (index + 1) * size > strip.GetWidth() || strip.GetHeight() < size)
        return wxBitmap();
    // Cut from the image: the toolkit's part of a bitmap keeps a buffer of the whole strip's size.
    return wxBitmap(strip.ConvertToImage().GetSubImage(wxRect(index * size, 0, size, size)));
}
