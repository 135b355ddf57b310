// The open and save file dialogs on stored paths ('\' separated), with a filter of "text|pattern|"
// pairs (a last "|" may be left out).
#pragma once

#include <string>
#include <vector>

#include "base/wstring.h"

class wxWindow;

// Empties result; after OK the chosen file (which must exist) is in result. True when one was chosen.
bool ChooseFileToOpen(wxWindow* parent, const WCHAR* filter, const WCHAR* initialFolder, CWString& result);
// The same with several files chosen at once (each must exist), in the dialog's order.
bool ChooseFilesToOpen(wxWindow* parent, const WCHAR* filter, const WCHAR* initialFolder,
                       std::vector<std::u16string>& paths);
// The same for a file to write: the default extension (".qcip") is added to a name without one, and
// overwriting an existing file is asked first.
bool ChooseFileToSave(wxWindow* parent, const WCHAR* filter, const WCHAR* defaultExtension, CWString& result);
