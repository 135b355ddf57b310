// The project dependencies dialog.
#include "ide/build/project_dependence_dialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ide/solution/project_build_order.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "ui/caption_icons.h"
#include "ui/list_row_height.h"
#include "ui/wx_convert.h"

// Edits which projects each project depends on and shows a sorted build order beside it. The
// constructor collects the projects once into m_projects, and the project box, the check list and
// m_filledChecks all use that vector's index, so their order must stay the same. Each choice goes
// through ChooseProject, which stores the ticks of the project being left and then loads those of
// the new one; Accept stores the last project's. The build order page is filled during
// construction and does not follow later ticks.
CProjectDependenceDialog::CProjectDependenceDialog(wxWindow* owner, CQSolution& solution)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"项目依赖项")), m_solution(solution) {
    SetSmallCaptionIcon(this, kIconSettings);
    std::vector<CQFilter*> found;
    solution.Root().CollectChildren(found, CQFilter::kKindProject, false);
    // The static_cast has no check of its own; it relies on the kKindProject filter passed to
    // CollectChildren.
    for (CQFilter* filter : found) m_projects.push_back(static_cast<CQProject*>(filter));

    m_tabs = new wxNotebook(this, kIdTab);
    auto* dependsPage = new wxPanel(m_tabs);
    auto* projectLabel = new wxStaticText(dependsPage, kIdProjectLabel, ToWxString(u"项目:"));
    m_projectBox = new wxChoice(dependsPage, kIdProjectBox);
    auto* dependsLabel = new wxStaticText(dependsPage, kIdDependsLabel, ToWxString(u"依赖项:"));
    m_checkList = new wxCheckListBox(dependsPage, kIdCheckList);
    AddListRowHeight(m_checkList, kExtraRowHeight);
    for (CQProject* project : m_projects) {
        m_projectBox->Append(ToWxString(project->GetName()), project);
        m_checkList->Append(ToWxString(project->GetName()));
    }
    auto* dependsSizer = new wxBoxSizer(wxVERTICAL);
    dependsSizer->Add(projectLabel, 0, wxALL, FromDIP(6));
    dependsSizer->Add(m_projectBox, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(6));
    dependsSizer->Add(dependsLabel, 0, wxALL, FromDIP(6));
    dependsSizer->Add(m_checkList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    dependsPage->SetSizer(dependsSizer);

    auto* orderPage = new wxPanel(m_tabs);
    m_buildOrder = new wxListBox(orderPage, kIdBuildOrder);
    // Sorting happens in a separate array because reordering m_projects would break the index it
    // shares with the box and the check list.
    CProjectBuildOrderArray ordered;
    for (CQProject* project : m_projects) ordered.Append(project);
    ordered.Sort();
    for (std::int64_t i = 0; i < ordered.GetCount(); ++i)
        m_buildOrder->Append(ToWxString(ordered.GetAt(i)->GetName()), ordered.GetAt(i));
    auto* orderSizer = new wxBoxSizer(wxVERTICAL);
    orderSizer->Add(m_buildOrder, 1, wxEXPAND | wxALL, FromDIP(6));
    orderPage->SetSizer(orderSizer);

    m_tabs->AddPage(dependsPage, ToWxString(u"依赖项"), true);
    m_tabs->AddPage(orderPage, ToWxString(u"生成顺序"));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, ToWxString(u"确定")), 0, wxRIGHT, FromDIP(8));
    buttons->Add(new wxButton(this, wxID_CANCEL, ToWxString(u"取消")));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_tabs, 1, wxEXPAND | wxALL, FromDIP(8));
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizer(column);
    SetSize(ConvertDialogToPixels(wxSize(333, 237)));

    m_projectBox->Bind(wxEVT_CHOICE, &CProjectDependenceDialog::OnProjectChosen, this);
    m_checkList->Bind(wxEVT_CHECKLISTBOX, &CProjectDependenceDialog::OnItemToggled, this);
    Bind(wxEVT_BUTTON, &CProjectDependenceDialog::OnOk, this, wxID_OK);
    // m_selected is still null here, so the StoreChecks inside this call returns before it reads
    // m_filledChecks, which has not been filled yet. An empty solution passes -1 and leaves
    // nothing chosen.
    ChooseProject(m_projects.empty() ? -1 : 0);
}

void CProjectDependenceDialog::ChooseProject(int index) {
    // Must run while m_selected and the ticks still belong to the project being left; after the
    // assignment below, the old ticks would be written into the new project's list.
    StoreChecks();
    m_projectBox->SetSelection(index);
    // Any negative index, such as wxNOT_FOUND, means no project; otherwise the index must be below
    // m_projects.size().
    m_selected = index >= 0 ? m_projects[static_cast<std::size_t>(index)] : nullptr;
    FillCheckList();
}

// A project is never its own dependency: its own item is unchecked and disabled.
void CProjectDependenceDialog::FillCheckList() {
    // Remembers the state of each item as filled, which StoreChecks later compares with to detect
    // an edit.
    m_filledChecks.assign(m_projects.size(), false);
    for (std::size_t i = 0; i < m_projects.size(); ++i) {
        const auto item = static_cast<unsigned>(i);
        const bool self = m_projects[i] == m_selected;
        // Dependencies are kept as project names, so the match is by name, and with no project
        // chosen every item ends up unchecked.
        const bool checked =
            m_selected && !self && m_selected->DependsOn().Find(m_projects[i]->GetName()) >= 0;
        m_checkList->Check(item, checked);
        m_filledChecks[i] = checked;
    }
}

// The ticks replace the project's list only when one of them changed, so names of projects that are
// gone stay until the user edits that project.
void CProjectDependenceDialog::StoreChecks() {
    if (!m_selected) return;
    CMTextArray names;
    bool changed = false;
    for (std::size_t i = 0; i < m_projects.size(); ++i) {
        const bool checked = m_checkList->IsChecked(static_cast<unsigned>(i));
        if (checked) names.Add(m_projects[i]->GetName());
        // The comparison is with the state at filling time, so ticking an item and unticking it
        // again counts as no change.
        changed = changed || checked != m_filledChecks[i];
    }
    if (!changed) return;
    // The new list follows the order of m_projects. If the stored list was B and Old, where Old is
    // no longer in the solution, ticking C stores B and C, and Old is dropped.
    m_selected->DependsOn().RemoveAll();
    m_selected->DependsOn().AppendCopies(names);
    // Reached only after a real edit, so merely browsing through the projects does not mark the
    // solution as modified.
    m_solution.SetModified(true);
}

void CProjectDependenceDialog::Accept() {
    StoreChecks();
    // With no project chosen, a later StoreChecks returns at once and cannot store the ticks a
    // second time.
    m_selected = nullptr;
    // EndModal is only valid while the dialog runs modally; otherwise just the return code is set.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

bool CProjectDependenceDialog::IsItemEnabled(unsigned item) const {
    return m_selected && item < m_projects.size() && m_projects[item] != m_selected;
}

// The toolkit's list cannot disable one item: a tick of a disabled item is taken back.
void CProjectDependenceDialog::OnItemToggled(wxCommandEvent& event) {
    const int item = event.GetInt();
    // The chosen project's own item was filled as unchecked, so clearing it restores its state.
    // Check called from code sends no wxEVT_CHECKLISTBOX, so this handler does not run again.
    if (item >= 0 && !IsItemEnabled(static_cast<unsigned>(item)))
        m_checkList->Check(static_cast<unsigned>(item), false);
}

void CProjectDependenceDialog::OnProjectChosen(wxCommandEvent&) {
    ChooseProject(m_projectBox->GetSelection());
}

void CProjectDependenceDialog::OnOk(wxCommandEvent&) { Accept(); }
