// Message boxes over the toolkit's message dialog.
#include "ui/message_box.h"

#include <wx/msgdlg.h>

#include "ui/wx_convert.h"

int ShowMessageBox(wxWindow* owner, const WCHAR* caption, const WCHAR* text, long style) {
    if (!owner) owner = wxGetActiveWindow();
    wxMessageDialog box(owner, ToWxString(text), ToWxString(caption), style);
    return box.ShowModal();
}

void ErrorBoxFormatV(wxWindow* owner, const WCHAR* format, FormatArgs args) {
    CWString text;
    text.FormatV(format, args);
    ShowMessageBox(owner, u"错误", text.GetText(), wxOK | wxICON_ERROR);
}
