// The new-project dialog's window.
#include "ide/new_items/new_project_dialog.h"

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ui/caption_icons.h"
#include "ui/edit_browse_ctrl.h"

// Connects the controls of the new-project window to its form, which holds the data and does the
// checks. The constructor fills the controls from the form; Accept copies them back, lets the form
// create the project and either ends the dialog or moves the focus to the refused field. Positions
// in the list and in the solution choice are used as indexes into the form's vectors, so both
// sides must keep the same order.
CNewProjectDialog::CNewProjectDialog(wxWindow* owner, const std::vector<std::unique_ptr<CProjectTypeEntry>>& types,
                                     INewItemHost& host, CQFilter* target, ResourceBitmapLoader loadBitmap)
    : CNewItemDialog(owner,
                     {u"新建项目:", kIconNewProject, wxSize(150, 180), wxSize(350, 180), wxSize(500, 48), kIdTree,
                      kIdList, kIdDescription, kIdLocation},
                     std::move(loadBitmap)),
      m_form(types, host, target) {
    m_projectName = new wxTextCtrl(this, kIdProjectName);
    // The location control exists already, so by order of creation the name would be reached after
    // it.
    m_projectName->MoveBeforeInTabOrder(m_location);
    m_solutionChoice = new wxChoice(this, kIdSolutionChoice);
    for (int choice : m_form.SolutionChoices()) m_solutionChoice->Append(ToWxString(m_form.ChoiceText(choice).c_str()));
    m_solutionChoice->SetSelection(0);
    // With the open solution as the only choice there is nothing to pick, so the control is
    // disabled; a lone "new solution" stays enabled.
    m_solutionChoice->Enable(m_form.SolutionChoices().size() > 1 || m_form.SolutionChoices().front() == kNewSolution);
    m_solutionName = new wxTextCtrl(this, kIdSolutionName);
    AddField(u"项目名称: ", m_projectName);
    AddField(u"所处位置:", m_location);
    AddField(u"所处解决方案: ", m_solutionChoice);
    AddField(u"解决方案名称: ", m_solutionName);
    FinishLayout(new wxStaticText(this, wxID_ANY, ToWxString(GetIdeMessageText(kMsgNewProjectNameNote))), m_form.Tree(),
                 m_form.location);
    // Needs the tree that FinishLayout has set up, because the list is filled for the selected
    // category.
    FillList();
    UpdateSolutionName();
    // Must follow UpdateSolutionName, which takes the focus to the solution name when that field
    // is enabled.
    m_projectName->SetFocus();
    m_solutionChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateSolutionName(); });
}

void CNewProjectDialog::FillList() {
    FillListFrom(m_form, [this](const NEW_PROJECT_ENTRY& entry) {
        // A picture file goes first; the resource bitmap is the fallback when the entry has no
        // file or it does not load.
        wxBitmap bitmap = LoadNewItemBitmapFile(entry.bitmapFile);
        if (!bitmap.IsOk() && m_loadBitmap) bitmap = m_loadBitmap(entry.component, entry.bitmapId);
        AddListItem(entry.name, bitmap, entry.value);
    });
    SelectFirstEntry(!m_form.List().empty());
}

void CNewProjectDialog::UpdateSolutionName() {
    const int index = m_solutionChoice->GetSelection();
    m_form.solutionChoice = index < 0 ? kIntoOpenSolution : m_form.SolutionChoices()[static_cast<std::size_t>(index)];
    const bool enabled = m_form.IsSolutionNameEnabled(m_form.solutionChoice);
    m_solutionName->Enable(enabled);
    if (!enabled) return;
    m_solutionName->SelectAll();
    m_solutionName->SetFocus();
}

void CNewProjectDialog::Accept() {
    FromWxString(m_projectName->GetValue(), m_form.projectName);
    FromWxString(m_location->GetEdit()->GetValue(), m_form.location);
    FromWxString(m_solutionName->GetValue(), m_form.solutionName);
    m_form.selected = List().GetSelection();
    NewProjectField focus = NewProjectField::None;
    m_project = m_form.Create(&focus);
    // The form may have made the location absolute, so the field shows its text again, even after
    // a refusal; ChangeValue sends no text event.
    m_location->GetEdit()->ChangeValue(ToWxString(m_form.location.GetText()));
    if (m_project) {
        // EndModal is valid only for a dialog shown modally; otherwise the result is just kept in
        // m_project.
        if (IsModal()) EndModal(wxID_OK);
        return;
    }
    switch (focus) {
        case NewProjectField::ProjectName: m_projectName->SetFocus(); break;
        case NewProjectField::List: List().SetFocus(); break;
        case NewProjectField::Location: m_location->GetEdit()->SetFocus(); break;
        case NewProjectField::SolutionChoice: m_solutionChoice->SetFocus(); break;
        case NewProjectField::SolutionName: m_solutionName->SetFocus(); break;
        case NewProjectField::None: break;
    }
}
