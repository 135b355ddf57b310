// The open and save file dialogs on stored paths ('\' separated), with a filter of "text|pattern|"
// pairs (the last "|" may be left out or doubled; "*.*" means every file).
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
// Adds the default extension to a chosen path whose name has none. When that names an existing file,
// asks first (the dialog asked only about the name as typed); false when the user declines.
bool AddDefaultExtension(wxWindow* owner, const WCHAR* defaultExtension, CWString& path);

// A file dialog with everything given: the filter, the folder and file name it starts with, the save
// form (asks before overwriting) or the open form (the files must exist; several when multiple).
struct FileDialogRequest {
    const WCHAR* filter = nullptr;
    const WCHAR* initialFolder = nullptr;
    const WCHAR* initialName = nullptr;
    bool save = false;
    bool multiple = false;
    const WCHAR* title = nullptr;  // null: the toolkit's own
};
// The chosen paths, in the dialog's order; false when cancelled.
bool ChooseFiles(wxWindow* parent, const FileDialogRequest& request, std::vector<std::u16string>& paths);
// The toolkit's wildcard of a filter (exposed for tests).
std::u16string ToToolkitWildcard(const WCHAR* filter);
