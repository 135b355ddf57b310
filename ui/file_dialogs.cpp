// The toolkit's file dialogs, taking and giving stored paths.
#include "ui/file_dialogs.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

#include "base/folder_files.h"
#include "port/os_path.h"
#include "ui/message_box.h"
#include "ui/wx_convert.h"

namespace {

// Runs the toolkit's modal file dialog and hands the choices back as stored paths. The choosers
// differ in their style flags and meet in the vector form of RunFileDialog, which converts the
// folder, name, title and filter on the way in and each chosen path on the way out. Saving has a
// second step: the default extension is added once the dialog has closed, so the final path may
// name a file the dialog never asked about.
wxString Wildcard(const WCHAR* filter) {
    if (IsEmptyText(filter)) return wxFileSelectorDefaultWildcardStr;
    return ToWxString(ToToolkitWildcard(filter).c_str());
}

bool RunFileDialog(wxWindow* parent, const WCHAR* filter, const WCHAR* folder, long style,
                   std::vector<std::u16string>& paths, const WCHAR* name = nullptr,
                   const WCHAR* title = nullptr) {
    paths.clear();
    wxFileDialog dialog(parent, title ? ToWxString(title) : wxString(wxFileSelectorPromptStr),
                        wxString::FromUTF8(ToOsPath(folder ? folder : u"")), ToWxString(name ? name : u""),
                        Wildcard(filter), style);
    if (dialog.ShowModal() != wxID_OK) return false;
    wxArrayString chosen;
    if (style & wxFD_MULTIPLE)
        dialog.GetPaths(chosen);
    else
        chosen.Add(dialog.GetPath());
    // Empty entries are dropped, so an OK that yields no usable path ends like a cancel, with
    // false.
    for (const wxString& path : chosen)
        if (!path.empty()) paths.push_back(FromOsPath(path.utf8_string()));
    return !paths.empty();
}

bool RunFileDialog(wxWindow* parent, const WCHAR* filter, const WCHAR* folder, long style, CWString& result) {
    result.Free();
    std::vector<std::u16string> paths;
    if (!RunFileDialog(parent, filter, folder, style, paths)) return false;
    // front() is valid here because the vector form returns true only with at least one path.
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
    // After a declined overwrite the result still holds the extended path, so callers must go by
    // the return value.
    return AddDefaultExtension(parent, defaultExtension, result);
}

// The dialog asked about the name as typed; a file the extension makes it name is asked about here.
bool AddDefaultExtension(wxWindow* owner, const WCHAR* defaultExtension, CWString& path) {
    if (IsEmptyText(defaultExtension) || path.IsEmpty()) return true;
    const WCHAR* text = path.GetText();
    const WCHAR* name = text;
    for (const WCHAR* p = text; *p; ++p)
        if (*p == u'\\') name = p + 1;
    // Only the part after the last backslash counts: "v1.2\report" has no extension, while a name
    // that merely begins or ends with a point is taken to have one.
    for (const WCHAR* p = name; *p; ++p)
        if (*p == u'.') return true;
    path.Append(defaultExtension);
    if (!PathExists(path.GetText())) return true;
    const wxString question =
        wxString::Format(_("File '%s' already exists, do you really want to overwrite it?"),
                         ToWxString(path.GetText()));
    // The question goes through "%s" so that a percent sign in the file name is not read as a
    // format.
    return AskYesNoDefaultNo(owner, u"%s", FromWxString(question).c_str());
}

std::u16string ToToolkitWildcard(const WCHAR* filter) {
    // The message table's filters end each pair with "|" (the last one doubled); the toolkit takes
    // none after the last pattern. "*.*" is every file there, names without a point included.
    std::u16string wildcard(filter ? filter : u"");
    while (!wildcard.empty() && wildcard.back() == u'|') wildcard.pop_back();
    // Turns "Text|*.txt|All (*.*)|*.*||" into "Text|*.txt|All (*.*)|*": only a whole pattern,
    // bounded by "|", ";" or the end, is replaced, and descriptions keep their text.
    for (std::size_t at = 0; (at = wildcard.find(u"*.*", at)) != std::u16string::npos;) {
        const std::size_t end = at + 3;
        const bool pattern = at > 0 && (wildcard[at - 1] == u'|' || wildcard[at - 1] == u';') &&
                             (end == wildcard.size() || wildcard[end] == u'|' || wildcard[end] == u';');
        if (pattern) wildcard.replace(at, 3, u"*");
        // Steps past this match; without it a match that is not replaced would be found again
        // forever.
        at += 1;
    }
    return wildcard;
}

bool ChooseFiles(wxWindow* parent, const FileDialogRequest& request, std::vector<std::u16string>& paths) {
    // The multiple flag counts only in the open form; a save request ignores it.
    const long style = request.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT
                                    : wxFD_OPEN | wxFD_FILE_MUST_EXIST | (request.multiple ? wxFD_MULTIPLE : 0);
    return RunFileDialog(parent, request.filter, request.initialFolder, style, paths, request.initialName,
                         request.title);
}
