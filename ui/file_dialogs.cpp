// The toolkit's file dialogs, taking and giving stored paths.
#include "ui/file_dialogs.h"

#include <wx/filedlg.h>

#include "port/os_path.h"
#include "ui/wx_convert.h"

namespace {

bool RunFileDialog(wxWindow* parent, const WCHAR* filter, const WCHAR* folder, long style, CWString& result) {
    result.Free();
    wxFileDialog dialog(
        parent, wxFileSelectorPromptStr, wxString::FromUTF8(ToOsPath(folder ? folder : u"")), wxEmptyString,
        IsEmptyText(filter) ? wxString(wxFileSelectorDefaultWildcardStr) : ToWxString(filter), style);
    if (dialog.ShowModal() != wxID_OK) return false;
    result.Assign(FromOsPath(dialog.GetPath().utf8_string()).c_str());
    return !result.IsEmpty();
}

}  // namespace

bool ChooseFileToOpen(wxWindow* parent, const WCHAR* filter, const WCHAR* initialFolder, CWString& result) {
    return RunFileDialog(parent, filter, initialFolder, wxFD_OPEN | wxFD_FILE_MUST_EXIST, result);
}

bool ChooseFileToSave(wxWindow* parent, const WCHAR* filter, const WCHAR* defaultExtension,
                      CWString& result) {
    if (!RunFileDialog(parent, filter, nullptr, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, result)) return false;
    const WCHAR* text = result.GetText();
    const WCHAR* name = text;
    for (const WCHAR* p = text; *p; ++p)
        if (*p == u'\\') name = p + 1;
    bool hasExtension = false;
    for (const WCHAR* p = name; *p; ++p) hasExtension = hasExtension || *p == u'.';
    if (!hasExtension && !IsEmptyText(defaultExtension)) result.Append(defaultExtension);
    return true;
}
