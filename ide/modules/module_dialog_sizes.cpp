// The shared sizes of the module dialogs.
#include "ide/modules/module_dialog_sizes.h"

#include <wx/toplevel.h>

#include <algorithm>

namespace {

// Remembers one size and list width in memory and applies them to module dialogs. Values are
// converted with ToDIP when kept and FromDIP when used, so they still fit on a screen with another
// scale.
constexpr int kMinimumListWidth = 100;
const wxSize kMinimumSize(600, 500);

}  // namespace

CModuleDialogSizes& ModuleDialogSizes() {
    static CModuleDialogSizes sizes;
    return sizes;
}

int CModuleDialogSizes::ListWidth(const wxWindow& window, int defaultWidth) const {
    return window.FromDIP(listWidth > 0 ? listWidth : defaultWidth);
}

void CModuleDialogSizes::Restore(wxTopLevelWindow& window) const {
    window.SetMinSize(window.FromDIP(kMinimumSize));
    if (size.x <= 0) {
        window.SetSize(window.FromDIP(kMinimumSize));
        window.Maximize();
        return;
    }
    window.SetSize(window.FromDIP(wxSize(std::max(size.x, kMinimumSize.x), std::max(size.y, kMinimumSize.y))));
}

void CModuleDialogSizes::Keep(const wxTopLevelWindow& window, int listWidthPixels) {
    listWidth = window.ToDIP(listWidthPixels);
    // An empty wxSize has x = 0, which Restore reads as "maximise".
    size = window.IsMaximized() ? wxSize() : window.ToDIP(window.GetSize());
}

int ClampModuleListWidth(const wxWindow& window, int width) {
    const int minimum = window.FromDIP(kMinimumListWidth);
    // The minimum is applied last and wins in a narrow window: at 100% scale a client width of 150
    // gives at most 50, then 100.
    return std::max(minimum, std::min(width, window.GetClientSize().x - minimum));
}
