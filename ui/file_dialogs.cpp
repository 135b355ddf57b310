// The toolkit's file dialogs, taking and giving stored paths.
#include "ui/file_dialogs.h"

#include <wx/filedlg.h>

#include "port/os_path.h"
#include "ui/wx_convert.h"

namespace {

// The message table's filters end each pair with "|"; the toolkit takes none after the last pattern.
wxString Wildcard(const WCHAR* filter) {
    if (IsEmptyText(filter)) return wxFileSelectorDefaultWildcardStr;
    wxString wildcard = ToWxString(filter);
    if (wildcard.EndsWith("|")) wildcard.RemoveLast();
    return wildcard;
}

bool RunFileDialog(wxWindow* parent, const WCHAR* filter, const WCHAR* folder, long style,
                   std::vector<std::u16string>& paths) {
    paths.clear();
    wxFileDialog dialog(parent, wxFileSelectorPromptStr, wxString::FromUTF8(ToOsPath(folder ? folder : u"")),
                        wxEmptyString, Wildcard(filter), style);
    if (dialog.ShowModal() != wxID_OK) return false;
    wxArrayString chosen;
    if (style & wxFD_MULTIPLE)
        dialog.GetPaths(chosen);
    else
        chosen.Add(dialog.GetPath());
    for (const wxString& path : chosen)
        if (!path.empty()) paths.push_back(FromOsPath(path.utf8_string()));
    return !paths.empty();
}

bool RunFileDialog(wxWindow* parent, const WCHAR* filter, const WCHAR* folder, long style, CWString& result) {
    result.Free();
    std::vector<std::u16string> paths;
    if (!RunFileDialog(parent, filter, folder, style, paths)) return false;
    result.Assign(paths.front().c_str());
    return true;
}

}  // namespace

bool ChooseFileToOpen(wxWindow* parent, const WCHAR* filter, const WCHAR* initialFolder, CWString& result) {
    return RunFileDialog(parent, filter, initialFolder, wxFD_OPEN | wxFD_FILE_MUST_EXIST, result);
}

bool ChooseFilesToOpen(wxWindow* parent, const WCHAR* filter, const WCHAR* initialFolder,
                       std::vector<std::u16string>& paths) {
    return RunFileDialog(parent, filter, initialFolder, wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE, paths);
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
