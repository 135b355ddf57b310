// CNewProjectDialog: the window of the new-project form: the category tree, the list of project
// types, wizards and templates with their images, the description, and the name, location and
// solution fields.
#pragma once

#include <memory>
#include <vector>

#include "ide/new_items/new_item_dialog.h"
#include "ide/new_items/new_project_form.h"

class wxChoice;
class wxTextCtrl;

class CNewProjectDialog : public CNewItemDialog {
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

    CNewProjectForm& Form() { return m_form; }
    // The project made by OK; null before.
    CQProject* GetProject() const { return m_project; }
    // What OK does: the form makes the project; the dialog ends with OK, or the focus goes where the
    // refusal says.
    void Accept() override;

private:
    void FillList() override;
    void ShowDescription() override { ShowDescriptionOf(m_form); }
    void UpdateSolutionName();

    CNewProjectForm m_form;
    wxTextCtrl* m_projectName;
    wxChoice* m_solutionChoice;
    wxTextCtrl* m_solutionName;
    CQProject* m_project = nullptr;
};
