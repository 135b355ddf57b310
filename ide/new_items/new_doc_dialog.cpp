// The new-document dialog's window.
#include "ide/new_items/new_doc_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "ide/solution/q_project.h"
#include "ui/caption_icons.h"
#include "ui/edit_browse_ctrl.h"
#include "ui/image_list_box.h"
#include "ui/wx_convert.h"

namespace {

constexpr std::int64_t kFirstIconId = 2;

}  // namespace

CNewDocFileDialog::CNewDocFileDialog(wxWindow* owner, const std::vector<IComQDocManager*>& managers,
                                     INewItemHost& host, CQFilter* target, ResourceBitmapLoader loadBitmap)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(u"新建文档:"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_form(managers, host, target),
      m_loadBitmap(std::move(loadBitmap)),
      m_images(std::make_unique<wxImageList>(kNewItemImageSize, kNewItemImageSize, true)) {
    SetSmallCaptionIcon(this, kIconNewDocument);
    m_tree = new wxTreeCtrl(this, kIdTree, wxDefaultPosition, ConvertDialogToPixels(wxSize(140, 170)),
                            wxTR_DEFAULT_STYLE | wxTR_SINGLE);
    m_list = new CImageListBox(this, kIdList, wxDefaultPosition, ConvertDialogToPixels(wxSize(290, 170)));
    m_list->SetImageList(m_images.get());
    m_description = new wxTextCtrl(this, kIdDescription, wxEmptyString, wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(430, 44)), wxTE_MULTILINE | wxTE_READONLY);
    m_name = new wxTextCtrl(this, kIdName);
    m_location = new CMyEditBrowseCtrl(this, kIdLocation, ToWxString(m_form.location.GetText()));
    m_location->SetBrowseMode(CMyEditBrowseCtrl::BrowseMode::Folder);
    m_project = new wxChoice(this, kIdProject);
    for (const CQProject* project : m_form.Projects()) m_project->Append(ToWxString(project->GetName()));
    if (m_form.SelectedProject() >= 0) m_project->SetSelection(m_form.SelectedProject());
    m_project->Enable(!m_form.IsProjectFixed() && !m_form.Projects().empty());

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_tree, wxSizerFlags(1).Expand().Border(wxRIGHT, FromDIP(6)));
    top->Add(m_list, wxSizerFlags(2).Expand());
    auto* fields = new wxFlexGridSizer(2, FromDIP(4), FromDIP(6));
    fields->AddGrowableCol(1);
    const auto addField = [&](const char16_t* label, wxWindow* control) {
        fields->Add(new wxStaticText(this, wxID_ANY, ToWxString(label)), wxSizerFlags().CenterVertical());
        fields->Add(control, wxSizerFlags().Expand());
    };
    addField(u"文档名称(不包括后缀): ", m_name);
    addField(u"所处位置:", m_location);
    addField(u"所处项目:", m_project);
    auto* ok = new wxButton(this, wxID_OK, ToWxString(u"确定(&O)"));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)"));
    ok->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT, FromDIP(8)));
    buttons->Add(cancel);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    column->Add(m_description, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    column->Add(fields, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    column->Add(buttons, wxSizerFlags().Right().Border(wxALL & ~wxTOP, FromDIP(10)));
    SetSizerAndFit(column);

    m_form.Tree().ShowInTree(*m_tree);
    FillList();
    m_name->SetFocus();

    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { FillList(); });
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowDescription(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Accept(); });
    m_project->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (m_form.SelectProject(m_project->GetSelection())) RefreshEnabled();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); }, wxID_OK);
}

CNewDocFileDialog::~CNewDocFileDialog() { m_list->SetImageList(nullptr); }

void CNewDocFileDialog::FillList() {
    m_form.FillList(CCategoryTree::ItemOf(*m_tree, m_tree->GetSelection()));
    m_list->GetEntries().Clear();
    m_list->SetItemCount(0);
    m_images->RemoveAll();
    for (const NEW_DOC_ENTRY& entry : m_form.List()) {
        wxBitmap bitmap;
        if (entry.iconId >= kFirstIconId && entry.component && m_loadBitmap)
            bitmap = m_loadBitmap(entry.component, entry.iconId);
        m_list->AddItem(entry.name.c_str(), AddNewItemImage(*m_images, bitmap), static_cast<std::uint64_t>(entry.value));
    }
    RefreshEnabled();
    if (!m_form.List().empty()) m_list->SetSelection(0);
    ShowDescription();
}

void CNewDocFileDialog::RefreshEnabled() {
    for (std::size_t i = 0; i < m_form.List().size(); ++i)
        m_list->SetItemEnabled(static_cast<std::int64_t>(i), m_form.List()[i].enabled, false);
    m_list->Refresh();
}

void CNewDocFileDialog::ShowDescription() {
    const int index = m_list->GetSelection();
    m_form.selected = index;
    m_description->SetValue(index < 0 ? wxString()
                                      : ToWxString(m_form.Describe(m_form.List()[static_cast<std::size_t>(index)].value).c_str()));
}

void CNewDocFileDialog::Accept() {
    FromWxString(m_name->GetValue(), m_form.documentName);
    FromWxString(m_location->GetEdit()->GetValue(), m_form.location);
    m_form.selected = m_list->GetSelection();
    NewDocField focus = NewDocField::None;
    const bool created = m_form.Create(&focus, &m_docFile);
    m_location->GetEdit()->ChangeValue(ToWxString(m_form.location.GetText()));
    if (created) {
        if (IsModal()) EndModal(wxID_OK);
        return;
    }
    switch (focus) {
        case NewDocField::Name: m_name->SetFocus(); break;
        case NewDocField::List: m_list->SetFocus(); break;
        case NewDocField::Location: m_location->GetEdit()->SetFocus(); break;
        case NewDocField::None: break;
    }
}
