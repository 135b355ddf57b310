// CAskInsertVarDialog ("自动插入变量"): the undeclared names of a compiled statement with a check each,
// the data type and position of the selected one and the follow-up mode, over its form.
#pragma once

#include "editor/dialogs/insert_var_form.h"
#include "ui/base_dialog.h"

class wxCheckListBox;
class wxChoice;
class wxComboBox;

class CAskInsertVarDialog : public CMBaseDialog {
public:
    CAskInsertVarDialog(wxWindow* owner, CAskInsertVarForm& form);

private:
    void ShowSelectedVariable();
    void OnOK(wxCommandEvent& event);

    CAskInsertVarForm& m_form;
    wxCheckListBox* m_names;
    wxComboBox* m_type;
    wxChoice* m_position;
    wxChoice* m_mode;
};

// Runs the dialog over the record (or the script of the tests): 1 confirmed, 2 cancelled.
int RunInsertVarDialog(wxWindow* owner, UndeclaredVarList& list, CNEGlobalSetting& global);
