// Reading a library's resource images from its data folder and cutting image strips into image lists.
#include "ui/module_resources.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>

#include "base/file_path.h"
#include "port/library.h"
#include "port/os_path.h"

// Clears out first, so an unknown module leaves it empty. For "plugins\qdoc_ne.tcm_f_64" the
// folder part is followed by "qdoc_ne" and a closing backslash.
void GetModuleDataFolder(const void* addressInModule, CWString& out) {
    out.Assign(u"");
    const std::string file = GetModuleFilePathOfAddress(addressInModule);
    if (file.empty()) return;
    const std::u16string path = FromOsPath(file);
    ExtractFolderPath(path.c_str(), out);
    const std::size_t slash = path.find_last_of(u'\\');
    const std::u16string name = path.substr(slash == std::u16string::npos ? 0 : slash + 1);
    // The first dot ends the name, so "a.b.so" gives "a"; without a dot, substr keeps the whole
    // name.
    const std::size_t dot = name.find(u'.');
    out.Append(name.substr(0, dot).c_str());
    out.AppendBackslash();
}

bool LoadResourceImage(const WCHAR* dataFolder, int id, wxImage& out) {
    // The toolkit's handler list takes ownership of the new handler; the lookup keeps later calls
    // from adding another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    CWString path(dataFolder ? dataFolder : u"");
    path.Append(u"res\\");
    path.AppendInt(id);
    path.Append(u".png");
    wxLogNull quiet;  // the caller reports a missing resource its own way
    // Loaded into a local image, so a failed read cannot disturb out.
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(ToOsPath(path.GetText())), wxBITMAP_TYPE_PNG) || !image.IsOk())
        return false;
    out = image;
    return true;
}

bool RefillStripImageList(wxImageList& list, const wxImage& strip, COLORREF maskColour) {
    // The list's own image size sets the cut. The width test comes before the modulo, which would
    // otherwise divide by zero, and all tests come before RemoveAll, so a refused strip costs no
    // images.
    const int width = list.GetSize().GetWidth(), height = list.GetSize().GetHeight();
    if (!strip.IsOk() || width <= 0 || strip.GetHeight() != height || strip.GetWidth() % width != 0)
        return false;
    list.RemoveAll();
    // A COLORREF holds red in its low byte: 0x0000FF is pure red.
    const wxColour mask(maskColour & 0xFF, (maskColour >> 8) & 0xFF, (maskColour >> 16) & 0xFF);
    // A strip 64 wide with images 16 wide is cut at x = 0, 16, 32 and 48.
    for (int x = 0; x < strip.GetWidth(); x += width) {
        wxImage part = strip.GetSubImage(wxRect(x, 0, width, height));
        // An image with its own alpha keeps it; the mask colour serves only those without.
        if (!part.HasAlpha()) part.SetMaskColour(mask.Red(), mask.Green(), mask.Blue());
        list.Add(wxBitmap(part));
    }
    return true;
}

std::unique_ptr<wxImageList> MakeStripImageList(const wxImage& strip, int size, COLORREF maskColour) {
    auto list = std::make_unique<wxImageList>(size, size, true, 1);
    if (!RefillStripImageList(*list, strip, maskColour)) return nullptr;
    return list;
}
