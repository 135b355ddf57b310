// The new-document dialog's window.
#include "ide/new_items/new_doc_dialog.h"

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "ide/solution/q_project.h"
#include "ui/caption_icons.h"
#include "ui/edit_browse_ctrl.h"

namespace {

constexpr std::int64_t kFirstIconId = 2;

}  // namespace

// The base constructor has made the tree, the list and the location box before m_form is built.
// The fields must be added before FinishLayout, which puts them into the window and fills the
// tree.
CNewDocFileDialog::CNewDocFileDialog(wxWindow* owner, const std::vector<IComQDocManager*>& managers,
                                     INewItemHost& host, CQFilter* target, ResourceBitmapLoader loadBitmap)
    : CNewItemDialog(owner,
                     {u"新建文档:", kIconNewDocument, wxSize(140, 170), wxSize(290, 170), wxSize(430, 44), kIdTree,
                      kIdList, kIdDescription, kIdLocation},
                     std::move(loadBitmap)),
      m_form(managers, host, target) {
    m_name = new wxTextCtrl(this, kIdName);
    // The location box was created first, by the base class, so without this the Tab key would
    // reach it before the name.
    m_name->MoveBeforeInTabOrder(m_location);
    m_project = new wxChoice(this, kIdProject);
    for (const CQProject* project : m_form.Projects()) m_project->Append(ToWxString(project->GetName()));
    if (m_form.SelectedProject() >= 0) m_project->SetSelection(m_form.SelectedProject());
    m_project->Enable(!m_form.IsProjectFixed() && !m_form.Projects().empty());
    AddField(u"文档名称(不包括后缀): ", m_name);
    AddField(u"所处位置:", m_location);
    AddField(u"所处项目:", m_project);
    FinishLayout(nullptr, m_form.Tree(), m_form.location);
    // FinishLayout selects the root before it binds the tree's event, so the first filling of the
    // list is asked for here.
    FillList();
    m_name->SetFocus();
    m_project->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // Another project changes only which types are enabled, so the rows and the selection stay
        // and a repaint is enough.
        if (m_form.SelectProject(m_project->GetSelection())) RefreshEnabled();
    });
}

void CNewDocFileDialog::FillList() {
    FillListFrom(m_form, [this](const NEW_DOC_ENTRY& entry) {
        wxBitmap bitmap;
        if (entry.iconId >= kFirstIconId && entry.component && m_loadBitmap)
            bitmap = m_loadBitmap(entry.component, entry.iconId);
        AddListItem(entry.name, bitmap, entry.value);
    });
    RefreshEnabled();
    SelectFirstEntry(!m_form.List().empty());
}

void CNewDocFileDialog::RefreshEnabled() {
    // Rows and form entries are matched by index, so the list box must hold the form's entries in
    // the same order.
    for (std::size_t i = 0; i < m_form.List().size(); ++i)
        List().SetItemEnabled(static_cast<std::int64_t>(i), m_form.List()[i].enabled, false);
    List().Refresh();
}

// Copies the controls into the form and lets it do the work. The window closes only on success;
// otherwise the focus goes to the field the form names.
void CNewDocFileDialog::Accept() {
    FromWxString(m_name->GetValue(), m_form.documentName);
    FromWxString(m_location->GetEdit()->GetValue(), m_form.location);
    m_form.selected = List().GetSelection();
    NewDocField focus = NewDocField::None;
    const bool created = m_form.Create(&focus, &m_docFile);
    // Written back on failure too, because Create may already have replaced the typed location
    // with the checked folder.
    m_location->GetEdit()->ChangeValue(ToWxString(m_form.location.GetText()));
    if (created) {
        // EndModal is valid only for a dialog shown with ShowModal.
        if (IsModal()) EndModal(wxID_OK);
        return;
    }
    switch (focus) {
        case NewDocField::Name: m_name->SetFocus(); break;
        case NewDocField::List: List().SetFocus(); break;
        case NewDocField::Location: m_location->GetEdit()->SetFocus(); break;
        case NewDocField::None: break;
    }
}
