// Message boxes over the toolkit's message dialog.
#include "ui/message_box.h"

#include <wx/msgdlg.h>

#include "ui/wx_convert.h"

namespace {
// The static is created on the first call, so an answerer can be set before anything else here has
// run.
MessageBoxAnswerer& Answerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}
}  // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

int ShowMessageBox(wxWindow* owner, const WCHAR* caption, const WCHAR* text, long style) {
    // Asked before the toolkit is touched, so an answered box needs neither an owner nor a
    // display.
    if (Answerer()) return Answerer()(caption, text, style);
    if (!owner) owner = wxGetActiveWindow();
    wxMessageDialog box(owner, ToWxString(text), ToWxString(caption), style);
    return box.ShowModal();
}

// The formatted boxes below all pass through here and on to ShowMessageBox, so an answerer
// receives the finished text, not the format.
int MessageBoxFormatV(wxWindow* owner, const WCHAR* caption, long style, const WCHAR* format,
                      FormatArgs args) {
    CWString text;
    text.FormatV(format, args);
    return ShowMessageBox(owner, caption, text.GetText(), style);
}

bool AskYesNoV(wxWindow* owner, bool defaultNo, const WCHAR* format, FormatArgs args) {
    const long style = wxYES_NO | wxICON_QUESTION | (defaultNo ? wxNO_DEFAULT : 0);
    // Every id other than wxID_YES counts as No, including one an answerer makes up.
    return MessageBoxFormatV(owner, u"询问: ", style, format, args) == wxID_YES;
}

void ShowFormattedMessageBoxV(wxWindow* owner, const WCHAR* format, FormatArgs args) {
    MessageBoxFormatV(owner, u"信息", wxOK | wxICON_INFORMATION, format, args);
}

void ErrorBoxFormatV(wxWindow* owner, const WCHAR* format, FormatArgs args) {
    MessageBoxFormatV(owner, u"错误", wxOK | wxICON_ERROR, format, args);
}
