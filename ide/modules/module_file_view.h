// CQComViewDialog: the open dialog of module definition files: several existing files, the filter,
// and a panel that describes the file under the cursor; its button asks the caller to open the dialog
// again in the project's class-library folder.
#pragma once

#include <wx/filectrl.h>  // wxFileCtrl names the platform's class

#include <string>
#include <vector>

#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxTextCtrl;

class CQComViewDialog : public CMBaseDialog {
public:
    enum ControlId : int { kIdDescription = 2101, kIdDescriptionLabel = 2102, kIdClassLibFolder = 2103 };

    // filter: "text|pattern|" pairs of the IDE's filters; folder: where the dialog opens.
    CQComViewDialog(wxWindow* owner, const WCHAR* filter, const WCHAR* folder);

    // The chosen files (stored paths) after OK.
    std::vector<std::u16string> GetPaths() const;
    // Set when the dialog ended through button 2103.
    bool IsClassLibFolderAsked() const { return m_classLibFolderAsked; }
    wxFileCtrl& Files() { return *m_files; }
    wxTextCtrl& Description() { return *m_description; }
    // Shows the description of the file under the cursor.
    void ShowDescription();

private:
    wxFileCtrl* m_files;
    wxTextCtrl* m_description;
    bool m_classLibFolderAsked = false;
};
