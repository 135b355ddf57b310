/*
 * Replaces the clipboard's content with one bitmap, telling a clipboard that could not be opened
 * from one that refused the data.
 */
#include "ui/clipboard_image.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

ClipboardImageResult PutBitmapOnClipboard(const wxBitmap& bitmap) {
    wxClipboardLocker locker;
    if (!locker) return kClipboardNotOpened;
    wxTheClipboard->Clear();
    const bool put = wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
    return put ? kClipboardImagePut : kClipboardImageRefused;
}
