// CInsertPropertyDialog ("属性插入对话框"): the inputs of a property (name, types, access, remarks,
// value details, native variable) over its form; "插入(&I)" inserts one and stays open.
#pragma once

#include "editor/dialogs/insert_property_form.h"
#include "ui/base_dialog.h"

class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxEditableListBox;
class wxTextCtrl;

class CInsertPropertyDialog : public CMBaseDialog {
public:
    CInsertPropertyDialog(wxWindow* owner, CInsertPropertyForm& form);

private:
    void ReadInputs();
    void ShowInputs();
    void UpdateControls();
    void OnInsert(wxCommandEvent& event);

    CInsertPropertyForm& m_form;
    wxTextCtrl *m_name, *m_readRemark, *m_writeRemark, *m_accessName, *m_filter;
    wxComboBox *m_dataType, *m_localType;
    wxCheckBox *m_readable, *m_writable, *m_static, *m_embedded, *m_sameRemark;
    wxChoice *m_settingTime, *m_detail;
    wxEditableListBox* m_choices;
};

// Runs the dialog for the class (or the script of the tests): 1 after "插入并关闭(&G)" inserted, else 2.
int RunInsertPropertyDialog(wxWindow* owner, CPrgElement& classElement, std::int64_t insertIndex, INEDialogHost& host);
