// CNewProjectDialog: the window of the new-project form: the category tree, the list of project
// types, wizards and templates with their images, the description, and the name, location and
// solution fields.
#pragma once

#include <memory>
#include <vector>

#include "ide/new_items/new_item_images.h"
#include "ide/new_items/new_project_form.h"
#include "ui/base_dialog.h"

class CImageListBox;
class CMyEditBrowseCtrl;
class wxChoice;
class wxImageList;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

class CNewProjectDialog : public CMBaseDialog {
public:
    enum ControlId : int {
        kIdTree = 1009,
        kIdDescription = 1011,
        kIdLocation = 1012,
        kIdProjectName = 1037,
        kIdSolutionChoice = 1038,
        kIdSolutionName = 1039,
        kIdList = 1041,
    };

    CNewProjectDialog(wxWindow* owner, const std::vector<std::unique_ptr<CProjectTypeEntry>>& types,
                      INewItemHost& host, CQFilter* target, ResourceBitmapLoader loadBitmap);
    ~CNewProjectDialog() override;

    CNewProjectForm& Form() { return m_form; }
    // The project made by OK; null before.
    CQProject* GetProject() const { return m_project; }
    CImageListBox& List() { return *m_list; }
    wxTreeCtrl& Tree() { return *m_tree; }

    // What OK does: the form makes the project; the dialog ends with OK, or the focus goes where the
    // refusal says.
    void Accept();

private:
    void FillList();
    void ShowDescription();
    void UpdateSolutionName();
    void OnTreeSelection(wxTreeEvent& event);

    CNewProjectForm m_form;
    ResourceBitmapLoader m_loadBitmap;
    std::unique_ptr<wxImageList> m_images;
    wxTreeCtrl* m_tree;
    CImageListBox* m_list;
    wxTextCtrl* m_description;
    wxTextCtrl* m_projectName;
    CMyEditBrowseCtrl* m_location;
    wxChoice* m_solutionChoice;
    wxTextCtrl* m_solutionName;
    CQProject* m_project = nullptr;
};
