// CInsertFileNameDialog: the system's open-file dialog (several files, which must exist) with the check
// box "插入被选择文件相对当前文档的路径" added through a customize hook; each click stores the box's state.
#pragma once

#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/filedlgcustomize.h>
#include <wx/window.h>

#include "editor/dialogs/file_names_form.h"

class CRelativePathHook : public wxFileDialogCustomizeHook {
public:
    explicit CRelativePathHook(CInsertFileNameForm& form) : m_form(form) {}
    void AddCustomControls(wxFileDialogCustomize& customizer) override;
    // A click on the box.
    void OnClicked(bool checked) { m_form.OnRelativePathClicked(checked); }

private:
    CInsertFileNameForm& m_form;
};

// Runs the dialog (or the script of the tests): 1 with the chosen files (full stored paths), else 2.
// The box's state is in the history option ins_file_rel_path.
int RunInsertFileNameDialog(wxWindow* owner, std::vector<std::u16string>& files);
