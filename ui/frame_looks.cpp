// The looks of the main window's panes and tabs.
#include "ui/frame_looks.h"

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/tabart.h>

#include "ui/dark_visual_manager.h"
#include "ui/plain_tab_labels.h"

namespace {

// Builds the art objects that draw docking panes and tabs for a chosen look. The dark look is
// taken ready-made from CMyDrakVisualManager, while the other looks start from the toolkit's own
// art and are recoloured where needed.
const wxColour kLightBack(240, 240, 240);
const wxColour kTints[] = {{199, 215, 240}, {214, 234, 200}, {245, 222, 190}, {226, 206, 236},
                           {250, 236, 180}, {196, 230, 230}, {240, 200, 205}, {220, 220, 200}};

void SetDockColours(wxAuiDockArt& art, const wxColour& back, const wxColour& text, const wxColour& caption) {
    art.SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, back);
    art.SetColour(wxAUI_DOCKART_SASH_COLOUR, back);
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, caption);
    // The same colour at both ends of the gradient gives a flat caption.
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, caption);
    art.SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, text);
    art.SetColour(wxAUI_DOCKART_GRIPPER_COLOUR, caption);
}

}  // namespace

void ApplyDockLook(wxAuiManager& manager, int look) {
    if (look == kLookDark) {
        manager.SetArtProvider(CMyDrakVisualManager::CreateDockArt());
        return;
    }
    // The manager takes ownership of the art, so it is not deleted here; the recolouring below
    // works on the object just installed.
    manager.SetArtProvider(new wxAuiDefaultDockArt);
    if (look != kLookToolkit)
        SetDockColours(*manager.GetArtProvider(), kLightBack, *wxBLACK, wxColour(210, 214, 220));
}

// The second % 8 step keeps negative numbers in range: -1 gives 7, and 8 wraps to 0. The 8 must
// match the number of tints.
wxColour GetTabTint(int n) { return kTints[(n % 8 + 8) % 8]; }

wxAuiTabArt* MakeTabArt(int look, int style, bool autoColour) {
    // The dark art is returned before the tinting, so autoColour has no effect on it.
    if (look == kLookDark) return CMyDrakVisualManager::CreateTabArt(style);
    wxAuiTabArt* art = style == 1 || style == 2 ? static_cast<wxAuiTabArt*>(new CPlainTabLabels<wxAuiSimpleTabArt>)
                                                : static_cast<wxAuiTabArt*>(new CPlainTabLabels<wxAuiGenericTabArt>);
    if (autoColour) {
        art->SetColour(GetTabTint(0));
        art->SetActiveColour(GetTabTint(1));
    }
    return art;
}
