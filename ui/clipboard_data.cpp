// The private format and the text go on the clipboard as one composite, so that both belong to one copy.
#include "ui/clipboard_data.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "ui/clipboard_format.h"
#include "ui/wx_convert.h"

bool SetClipboardDataAndText(const WCHAR* formatName, const void* bytes, std::int64_t length, const WCHAR* text) {
    // The locker closes the clipboard again when the function returns, so the exits below need no
    // closing call.
    wxClipboardLocker locker;
    if (!locker) return false;
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the composite, and the composite of the objects added to
    // it, so nothing is deleted here.
    auto* composite = new wxDataObjectComposite;
    auto* custom = new wxCustomDataObject(RegisterPrivateClipboardFormat(formatName));
    custom->SetData(std::size_t(length), bytes);
    // The second argument makes the private format the composite's preferred one.
    composite->Add(custom, true);
    if (!IsEmptyText(text)) composite->Add(new wxTextDataObject(ToWxString(text)));
    return wxTheClipboard->SetData(composite);
}

bool IsClipboardFormatOffered(const WCHAR* formatName) {
    wxClipboardLocker locker;
    if (!locker) return false;
    if (formatName) return wxTheClipboard->IsSupported(RegisterPrivateClipboardFormat(formatName));
    return wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
}

ClipboardContent GetClipboardDataOrText(const WCHAR* formatName, CMMem& bytes, CWString& text) {
    wxClipboardLocker locker;
    if (!locker) return kClipboardNothing;
    if (formatName) {
        wxCustomDataObject custom(RegisterPrivateClipboardFormat(formatName));
        // If the format is not offered or its data cannot be fetched, the text is tried instead,
        // so only the return value tells the caller which of bytes and text was filled.
        if (wxTheClipboard->IsSupported(custom.GetFormat()) && wxTheClipboard->GetData(custom)) {
            // Append adds behind existing content, so the buffer is emptied first.
            bytes.SetSize(0);
            bytes.Append(custom.GetData(), std::int64_t(custom.GetSize()));
            return kClipboardData;
        }
    }
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return kClipboardNothing;
    // Taken as a zero-terminated text: it ends at its first zero character.
    text.Assign(FromWxString(data.GetText()).c_str());
    return kClipboardText;
}
