// A picture on the system clipboard.
#pragma once

class wxBitmap;

enum ClipboardImageResult : int {
    kClipboardImagePut = 0,
    kClipboardNotOpened = 1,
    kClipboardImageRefused = 2
};
// Empties the clipboard and puts the bitmap on it.
ClipboardImageResult PutBitmapOnClipboard(const wxBitmap& bitmap);
