// The open and save file dialogs on stored paths ('\' separated), with a filter in the toolkit's
// "text|pattern" form.
#pragma once

#include "base/wstring.h"

class wxWindow;

// Empties result; after OK the chosen file (which must exist) is in result. True when one was chosen.
bool ChooseFileToOpen(wxWindow* parent, const WCHAR* filter, const WCHAR* initialFolder, CWString& result);
// The same for a file to write: the default extension (".qcip") is added to a name without one, and
// overwriting an existing file is asked first.
bool ChooseFileToSave(wxWindow* parent, const WCHAR* filter, const WCHAR* defaultExtension, CWString& result);
