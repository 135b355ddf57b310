// Caption icons from the program's resource folder.
#include "ui/caption_icons.h"

#include <wx/icon.h>
#include <wx/toplevel.h>

#include "ui/resource_images.h"

namespace {
// A function-local static is constructed on first use, so the folder can be set or read even while
// other files' statics are being initialised.
std::string& ResourceFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

void SetUiResourceFolder(const std::string& dataFolder) { ResourceFolder() = dataFolder; }
// Returns a reference to the stored folder, so a later SetUiResourceFolder shows through it.
const std::string& GetUiResourceFolder() { return ResourceFolder(); }

bool SetSmallCaptionIcon(wxTopLevelWindow* window, int id) {
    if (!window || ResourceFolder().empty()) return false;
    const wxBitmap image = LoadResourceImage(ResourceFolder(), id);
    if (!image.IsOk()) return false;
    wxIcon icon;
    icon.CopyFromBitmap(image);
    window->SetIcon(icon);
    return true;
}
