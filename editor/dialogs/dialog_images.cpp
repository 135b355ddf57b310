/*
 * Loads numbered pictures from one folder and hands them out as a plain image, a strip cut into a
 * list or a small icon. The folder is shared state read at each load, so changing it affects later
 * loads only.
 */
#include "editor/dialogs/dialog_images.h"

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "base/wstring.h"
#include "editor/ne_qdoc_app.h"
#include "ui/module_resources.h"

namespace {

CWString& ImageFolder() {
    static CWString folder;
    return folder;
}

}  // namespace

void SetDialogImageFolder(const WCHAR* folder) { ImageFolder().Assign(folder ? folder : u""); }

bool LoadDialogImage(int id, wxImage& out) {
    CWString folder;
    // Without a set folder, the address of NEApp identifies the module whose data folder is used.
    if (ImageFolder().IsEmpty()) GetModuleDataFolder(reinterpret_cast<const void*>(&NEApp), folder);
    else folder.Assign(ImageFolder().GetText());
    return LoadResourceImage(folder.GetText(), id, out);
}

std::unique_ptr<wxImageList> LoadDialogImageList(int id, int size) {
    wxImage strip;
    if (!LoadDialogImage(id, strip)) return nullptr;
    return MakeStripImageList(strip, size, CNEQDocApp::kMaskColour);
}

wxIcon LoadDialogIcon(int id) {
    wxImage image;
    wxIcon icon;
    if (!LoadDialogImage(id, image)) return icon;
    image.SetMaskColour(255, 0, 255);
    icon.CopyFromBitmap(wxBitmap(image.Scale(16, 16, wxIMAGE_QUALITY_HIGH)));
    return icon;
}
