// CModifyProjectNameDialog: asks for a project's new name and whether its project file is renamed too.
// The check box's state is remembered for the next rename while the program runs.
#pragma once

#include "base/wstring.h"
#include "ui/base_dialog.h"

class wxCheckBox;
class wxTextCtrl;

inline constexpr std::int64_t kMaxProjectNameLength = 64;
// A new project name: 1 to 64 units forming one name of the language.
bool IsValidProjectName(const WCHAR* text);

class CModifyProjectNameDialog : public CMBaseDialog {
public:
    enum ControlId : int { kIdName = 1037, kIdRenameFile = 2206 };

    // A null owner takes the base dialog's choice.
    explicit CModifyProjectNameDialog(const WCHAR* currentName, wxWindow* owner = nullptr);

    // After wxID_OK: the new name (it differs from the current one).
    const WCHAR* GetProjectName() const { return m_name.GetText(); }
    // Whether the project file follows the name: the check box's state at the last accepted name.
    static bool GetRenameFileFlag();
    static void SetRenameFileFlag(bool rename);

    wxTextCtrl* NameEdit() const { return m_edit; }
    wxCheckBox* RenameFileBox() const { return m_renameFile; }

private:
    void OnOk(wxCommandEvent& event);
    void SelectName();

    CWString m_name;
    wxTextCtrl* m_edit = nullptr;
    wxCheckBox* m_renameFile = nullptr;
};
