// The plug-in's dialogs: owner, icon and scale.
#include "platforms/windows/plugin/pw_dialog_support.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/pw_com_lib_plugin.h"
#include "platforms/windows/plugin/pw_message_box.h"
#include "ui/clipboard_text.h"
#include "ui/message_box.h"
#include "ui/module_resources.h"

namespace {
constexpr int kTextCopied = 203;
constexpr int kErrorCopyFailed = 439;
}  // namespace

wxWindow* GetPluginDialogOwner() {
    IComPluginOwner* owner = WinPlugin().GetOwner();
    return owner ? owner->GetMainWindowHandle() : nullptr;
}

void SetPluginDialogIcon(wxTopLevelWindow& window, int id) {
    wxImage image;
    // A picture that fails to load leaves the window with the icon it already had.
    if (!LoadResourceImage(WinPlugin().GetPluginFolder(), id, image)) return;
    wxIcon icon;
    // The picture is forced to 16 by 16 whatever its own size, so one that is not square comes out
    // stretched.
    icon.CopyFromBitmap(wxBitmap(image.Scale(16, 16, wxIMAGE_QUALITY_HIGH)));
    window.SetIcon(icon);
}

void BindEndingButton(wxDialog& dialog, int id) {
    // Capturing the dialog by reference is sound because the handler is bound to that same dialog
    // and goes away with it. The handler does not call Skip, so the toolkit's own button handling
    // does not run after it.
    dialog.Bind(
        wxEVT_BUTTON, [&dialog, id](wxCommandEvent&) { dialog.EndModal(id); }, id);
}

wxButton* AddOkCancelRow(wxDialog& dialog, wxSizer& column) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(&dialog, 1, wxString::FromUTF8("确定(&O)"));
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(&dialog, 2, wxString::FromUTF8("取消(&C)")));
    column.Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    ok->SetDefault();
    dialog.SetAffirmativeId(1);
    dialog.SetEscapeId(2);
    // Only button 2 is bound here. Button 1 is left to the toolkit's affirmative handling, which
    // validates and transfers the data before closing, unless the caller binds the returned button
    // itself.
    BindEndingButton(dialog, 2);
    return ok;
}

double CPluginDpiScale::GetDpiScale() {
    IComPluginOwner* owner = WinPlugin().GetOwner();
    return owner ? owner->GetDpiScale() : 1.0;
}

void CopyTextReporting(wxWindow* dialog, const WCHAR* text) {
    if (SetClipboardText(text))
        ShowFormattedMessageBox(dialog, u"%s", GetWinMessageText(kTextCopied));
    else
        ShowCatalogueMessageBox(WinPlugin().GetOwner(), dialog, kErrorCopyFailed);
}

std::u16string ToEditControlText(const WCHAR* text) {
    std::u16string out;
    // Reading p[1] stays in bounds, since at the last character it is the terminator. "a\r\nb\rc"
    // becomes "a\nb\rc": a lone carriage return is kept, and null gives an empty string.
    for (const WCHAR* p = text; p && *p; ++p)
        if (!(p[0] == u'\r' && p[1] == u'\n')) out += *p;
    return out;
}
