// Plain text on the system clipboard: what the IDE and the plug-ins copy and paste.
#pragma once

#include "base/wstring.h"

// Empties the clipboard and, for a non-empty text, puts the text on it. False when the clipboard
// cannot be opened.
bool SetClipboardText(const WCHAR* text);
// The IDE's name for the same.
inline bool CopyTextToClipboard(const WCHAR* text) { return SetClipboardText(text); }
// The clipboard's text up to its first zero character, copied into buffer; the empty text when the
// clipboard holds no text or cannot be opened. A clipboard the caller has opened is used as it is;
// the clipboard is closed afterwards in every case.
const WCHAR* GetClipboardText(CWString& buffer);
