// Dialog 408, "部件程序生成:": the documents to make component programs of, the output folder, the
// syntax check of a project and the merge into one file, over CComponentProgramsForm.
#pragma once

#include "ui/base_dialog.h"

class CComponentProgramsForm;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxTextCtrl;

class CMakePrgComDocDialog : public CMBaseDialog {
public:
    enum : int {
        kIdCheckAll = 2167,
        kIdUncheckAll = 2168,
        kIdFolder = 2169,
        kIdBrowse = 2170,
        kIdSyntaxCheck = 2165,
        kIdMerge = 3
    };

    CMakePrgComDocDialog(wxWindow* owner, CComponentProgramsForm& form);

    wxCheckListBox* GetList() const { return m_list; }
    wxCheckBox* GetSyntaxCheckBox() const { return m_syntax; }
    wxButton* GetMergeButton() const { return m_merge; }

private:
    void UpdateControls();
    void OnMerge(wxCommandEvent& event);

    CComponentProgramsForm& m_form;
    wxCheckListBox* m_list;
    wxTextCtrl* m_folder;
    wxCheckBox* m_syntax;
    wxButton* m_merge;
};
