// CProjectDependenceDialog: edits which projects of the open solution each project depends on (first
// page) and shows the projects in build order (second page, read only). Ticks are stored into a
// project's dependency list when another project is chosen and on OK; Cancel keeps what was stored by
// then.
#pragma once

#include <wx/event.h>

#include <vector>

#include "ui/base_dialog.h"

class CQProject;
class CQSolution;
class wxCheckListBox;
class wxChoice;
class wxListBox;
class wxNotebook;

class CProjectDependenceDialog : public CMBaseDialog {
public:
    enum ControlId : int {
        kIdProjectBox = 1045,
        kIdProjectLabel = 1048,
        kIdDependsLabel = 1049,
        kIdCheckList = 1050,
        kIdBuildOrder = 1052,
        kIdTab = 1053,
    };
    // The check list's rows are this many pixels taller than the toolkit's own.
    static constexpr int kExtraRowHeight = 6;

    CProjectDependenceDialog(wxWindow* owner, CQSolution& solution);

    // Chooses the project at index of the project box, as the user does (-1 for none).
    void ChooseProject(int index);
    // Stores the ticks of the chosen project and ends with OK.
    void Accept();
    // False for the chosen project's own item (and every item while none is chosen).
    bool IsItemEnabled(unsigned item) const;

    wxNotebook* Tabs() const { return m_tabs; }
    wxChoice* ProjectBox() const { return m_projectBox; }
    wxCheckListBox* CheckList() const { return m_checkList; }
    wxListBox* BuildOrderList() const { return m_buildOrder; }

private:
    void FillCheckList();
    void StoreChecks();
    void OnProjectChosen(wxCommandEvent& event);
    void OnItemToggled(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    CQSolution& m_solution;
    std::vector<CQProject*> m_projects;
    CQProject* m_selected = nullptr;
    std::vector<bool> m_filledChecks;  // the check state of each item when the list was filled
    wxNotebook* m_tabs = nullptr;
    wxChoice* m_projectBox = nullptr;
    wxCheckListBox* m_checkList = nullptr;
    wxListBox* m_buildOrder = nullptr;
};
