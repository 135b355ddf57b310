// The editor window's cell-button editors that are toolkit windows: the colour popup, the file-name
// menu, the font dialog and the file dialog. Window code only.
#include <wx/menu.h>

#include "editor/view/ne_prg_viewer_wnd.h"
#include "editor/view/ne_viewer_window.h"
#include "ui/colour_popup.h"
#include "ui/file_dialogs.h"
#include "ui/font_dialog.h"
#include "ui/wx_convert.h"

void CNEViewerWindow::ShowColourPopup(const UiRect& screenButton, std::uint32_t colour, const WCHAR* extraText,
                                      std::uint32_t extraColour, std::uint64_t elementId,
                                      std::int64_t attributeIndex) {
    // The pick arrives later as an event, after this call has returned, so the index is kept here
    // until then.
    m_colourAttribute = attributeIndex;
    auto* popup = new CColourPopup();  // it deletes itself after the pick
    if (!popup->Create(screenButton.right, screenButton.bottom + 2, colour, this, extraText, extraColour, u"其它颜色...",
                       elementId, this))
        popup->Destroy();
}

void CNEViewerWindow::OnColourAccepted(CColourPopupEvent& event) {
    const ColourPopupResult& result = event.GetResult();
    // Picks made for another owner are passed on; m_colourAttribute means nothing for them.
    if (result.owner != this) {
        event.Skip();
        return;
    }
    m_view.OnColourChosen(result.colour, result.userValue, m_colourAttribute);
}

int CNEViewerWindow::TrackFileNameMenu(bool withFile) {
    wxMenu menu;
    menu.Append(32792, ToWxString(u"浏览选择(&B)"));
    menu.Append(32796, ToWxString(u"编辑内容(&E)"));
    menu.Append(32793, ToWxString(u"打开所处文件夹(&D)"));
    menu.Append(32798, ToWxString(u"在外部编辑器打开(&O)"));
    // Both commands need a file that exists in the value, so they are greyed without one.
    menu.Enable(32793, withFile);
    menu.Enable(32798, withFile);
    // Waits for the choice and returns its id. A menu closed without one gives wxID_NONE, turned
    // into 0 for the caller; the pointer's screen position has to be made relative to this window.
    const int chosen = GetPopupMenuSelectionFromUser(menu, ScreenToClient(wxGetMousePosition()));
    return chosen == wxID_NONE ? 0 : chosen;
}

bool CNEViewerWindow::ChooseFontText(CWString& fontText, bool fixedPitchOnly) {
    // The leading :: picks the free function; the plain name would find this member instead.
    return ::ChooseFontText(this, fontText, fixedPitchOnly);
}

bool CNEViewerWindow::ChooseFiles(const FileDialogRequest& request, std::vector<std::u16string>& paths) {
    return ::ChooseFiles(this, request, paths);
}
