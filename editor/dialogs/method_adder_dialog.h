// CMethodAdderDialog: the tree of overridable virtual methods and of events with check boxes, the
// description of the selected item and the remark choice, over its form.
#pragma once

#include <vector>

#include <wx/treectrl.h>

#include "editor/dialogs/method_adder_form.h"
#include "ui/base_dialog.h"

class wxButton;
class wxCheckBox;
class wxImageList;
class wxTextCtrl;

class CMethodAdderDialog : public CMBaseDialog {
public:
    CMethodAdderDialog(wxWindow* owner, CMethodAdderForm& form);
    ~CMethodAdderDialog() override;
    wxTreeCtrl* GetTree() const { return m_tree; }
    // The tree item of the form's item index.
    wxTreeItemId ItemAt(int index) const { return m_ids[index]; }

private:
    int IndexOf(const wxTreeItemId& id) const;
    void Toggle(const wxTreeItemId& id);
    void DescribeSelection();
    void OnAdd(wxCommandEvent& event);

    CMethodAdderForm& m_form;
    wxTreeCtrl* m_tree;
    wxTextCtrl* m_description;
    wxCheckBox* m_addRemark;
    wxButton* m_add;
    std::vector<wxTreeItemId> m_ids;
    wxImageList* m_stateImages = nullptr;
};

// Runs the dialog (or the script of the tests): 1 with the chosen pairs and the remark flag in the
// form, 2 closed.
int RunMethodAdderDialog(wxWindow* owner, CMethodAdderForm& form);
