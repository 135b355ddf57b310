// Clipboard text through the toolkit's clipboard; surrogate pairs become one character on the way out
// and two units on the way in.
#include "ui/clipboard_text.h"

#include <wx/clipbrd.h>

#include "ui/wx_convert.h"

bool SetClipboardText(const WCHAR* text) {
    wxClipboardLocker locker;
    if (!locker) return false;
    wxTheClipboard->Clear();
    if (!IsEmptyText(text)) wxTheClipboard->SetData(new wxTextDataObject(ToWxString(text)));
    return true;
}

const WCHAR* GetClipboardText(CWString& buffer) {
    if (!wxTheClipboard->IsOpened() && !wxTheClipboard->Open()) return kEmptyText;
    wxTextDataObject data;
    const bool got = wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    if (!got) return kEmptyText;
    // Taken as a zero-terminated text: it ends at its first zero character.
    buffer.Assign(FromWxString(data.GetText()).c_str());
    return buffer.GetText();
}
