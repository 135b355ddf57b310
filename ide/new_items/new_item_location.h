// The location typed into the new-project and new-document dialogs: checked, made absolute and
// remembered as the one used last.
#pragma once

#include "base/wstring.h"

class CAppMessages;

// The location ("/" or "\" between folders) becomes absolute (a relative one against the current
// folder) with one final backslash, and is remembered in lastUsed. Refused with an error box: an empty
// text, a path that is not absolute afterwards, and a folder inside the program folder (compared
// without case).
bool CheckNewItemLocation(CAppMessages& messages, const WCHAR* text, const WCHAR* programFolder,
                          CWString& lastUsed, CWString& out);

// Creates a missing location folder (with its parents) when the user agrees; false when it is still
// missing (an error box names it when it could not be made).
bool EnsureNewItemFolder(CAppMessages& messages, const WCHAR* folder);
