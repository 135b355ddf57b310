/*
 * Runs the system's file picker over a form: the hook passes each click on its check box to the
 * form, and the caller's list is replaced only when the end code is 1.
 */
#include "editor/dialogs/file_names_dialog.h"

#include <wx/filedlg.h>

#include "editor/ne_setting_groups.h"
#include "port/os_path.h"

void CRelativePathHook::AddCustomControls(wxFileDialogCustomize& customizer) {
    wxFileDialogCheckBox* box = customizer.AddCheckBox(wxString::FromUTF8("插入被选择文件相对当前文档的路径"));
    box->SetValue(m_form.IsRelativePath());
    box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { OnClicked(event.IsChecked()); });
}

int RunInsertFileNameDialog(wxWindow* owner, std::vector<std::u16string>& files) {
    CInsertFileNameForm form(GetNEHistorySetting());
    const int end = RunEditorDialog(form, [&] {
        // The dialog keeps a reference to the hook while it is shown, so the hook is declared
        // first and destroyed last.
        CRelativePathHook hook(form);
        wxFileDialog dialog(owner, wxString(), wxString(), wxString(), wxString::FromUTF8("*"),
                            wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
        dialog.SetCustomizeHook(hook);
        if (dialog.ShowModal() != wxID_OK) return 2;
        wxArrayString paths;
        dialog.GetPaths(paths);
        for (const wxString& path : paths) form.files.push_back(FromOsPath(path.utf8_string()));
        return 1;
    });
    if (end == 1) files = form.files;
    return end;
}
