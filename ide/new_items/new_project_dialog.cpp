// The new-project dialog's window.
#include "ide/new_items/new_project_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "ide/shell/ide_messages.h"
#include "ide/shell/quarr_dev_host.h"
#include "ui/caption_icons.h"
#include "ui/edit_browse_ctrl.h"
#include "ui/image_list_box.h"
#include "ui/wx_convert.h"

CNewProjectDialog::CNewProjectDialog(wxWindow* owner, const std::vector<std::unique_ptr<CProjectTypeEntry>>& types,
                                     INewItemHost& host, CQFilter* target, ResourceBitmapLoader loadBitmap)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"新建项目:"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_form(types, host, target),
      m_loadBitmap(std::move(loadBitmap)),
      m_images(std::make_unique<wxImageList>(kNewItemImageSize, kNewItemImageSize, true)) {
    SetSmallCaptionIcon(this, kIconNewProject);
    m_tree = new wxTreeCtrl(this, kIdTree, wxDefaultPosition, ConvertDialogToPixels(wxSize(150, 180)),
                            wxTR_DEFAULT_STYLE | wxTR_SINGLE);
    m_list = new CImageListBox(this, kIdList, wxDefaultPosition, ConvertDialogToPixels(wxSize(350, 180)));
    m_list->SetImageList(m_images.get());
    m_description = new wxTextCtrl(this, kIdDescription, wxEmptyString, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(500, 48)), wxTE_MULTILINE | wxTE_READONLY);
    m_projectName = new wxTextCtrl(this, kIdProjectName);
    m_location = new CMyEditBrowseCtrl(this, kIdLocation, ToWxString(m_form.location.GetText()));
    m_location->SetBrowseMode(CMyEditBrowseCtrl::BrowseMode::Folder);
    m_solutionChoice = new wxChoice(this, kIdSolutionChoice);
    for (int choice : m_form.SolutionChoices()) m_solutionChoice->Append(ToWxString(m_form.ChoiceText(choice).c_str()));
    m_solutionChoice->SetSelection(0);
    m_solutionChoice->Enable(m_form.SolutionChoices().size() > 1 || m_form.SolutionChoices().front() == kNewSolution);
    m_solutionName = new wxTextCtrl(this, kIdSolutionName);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_tree, wxSizerFlags(1).Expand().Border(wxRIGHT, FromDIP(6)));
    top->Add(m_list, wxSizerFlags(2).Expand());
    auto* fields = new wxFlexGridSizer(2, FromDIP(4), FromDIP(6));
    fields->AddGrowableCol(1);
    const auto addField = [&](const char16_t* label, wxWindow* control) {
        fields->Add(new wxStaticText(this, wxID_ANY, ToWxString(label)), wxSizerFlags().CenterVertical());
        fields->Add(control, wxSizerFlags().Expand());
    };
    addField(u"项目名称: ", m_projectName);
    addField(u"所处位置:", m_location);
    addField(u"所处解决方案: ", m_solutionChoice);
    addField(u"解决方案名称: ", m_solutionName);
    auto* ok = new wxButton(this, wxID_OK, ToWxString(u"确定(&O)"));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)"));
    ok->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxStaticText(this, wxID_ANY, ToWxString(GetIdeMessageText(kMsgNewProjectNameNote))),
                 wxSizerFlags(1).CenterVertical());
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT, FromDIP(8)));
    buttons->Add(cancel);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    column->Add(m_description, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    column->Add(fields, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL & ~wxTOP, FromDIP(10)));
    SetSizerAndFit(column);

    m_form.Tree().ShowInTree(*m_tree);
    FillList();
    UpdateSolutionName();
    m_projectName->SetFocus();

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, &CNewProjectDialog::OnTreeSelection, this);
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowDescription(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Accept(); });
    m_solutionChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateSolutionName(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); }, wxID_OK);
}

CNewProjectDialog::~CNewProjectDialog() { m_list->SetImageList(nullptr); }

void CNewProjectDialog::OnTreeSelection(wxTreeEvent&) { FillList(); }

void CNewProjectDialog::FillList() {
    m_form.FillList(CCategoryTree::ItemOf(*m_tree, m_tree->GetSelection()));
    m_list->GetEntries().Clear();
    m_list->SetItemCount(0);
    m_images->RemoveAll();
    for (const NEW_PROJECT_ENTRY& entry : m_form.List()) {
        wxBitmap bitmap = LoadNewItemBitmapFile(entry.bitmapFile);
        if (!bitmap.IsOk() && m_loadBitmap) bitmap = m_loadBitmap(entry.component, entry.bitmapId);
        m_list->AddItem(entry.name.c_str(), AddNewItemImage(*m_images, bitmap), static_cast<std::uint64_t>(entry.value));
    }
    if (!m_form.List().empty()) m_list->SetSelection(0);
    ShowDescription();
}

void CNewProjectDialog::ShowDescription() {
    const int index = m_list->GetSelection();
    m_form.selected = index;
    m_description->SetValue(index < 0 ? wxString()
                                      : ToWxString(m_form.Describe(m_form.List()[static_cast<std::size_t>(index)].value).c_str()));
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
    m_form.selected = m_list->GetSelection();
    NewProjectField focus = NewProjectField::None;
    m_project = m_form.Create(&focus);
    m_location->GetEdit()->ChangeValue(ToWxString(m_form.location.GetText()));
    if (m_project) {
        if (IsModal()) EndModal(wxID_OK);
        return;
    }
    switch (focus) {
        case NewProjectField::ProjectName: m_projectName->SetFocus(); break;
        case NewProjectField::List: m_list->SetFocus(); break;
        case NewProjectField::Location: m_location->GetEdit()->SetFocus(); break;
        case NewProjectField::SolutionChoice: m_solutionChoice->SetFocus(); break;
        case NewProjectField::SolutionName: m_solutionName->SetFocus(); break;
        case NewProjectField::None: break;
    }
}
