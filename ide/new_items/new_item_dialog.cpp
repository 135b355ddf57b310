// The frame shared by the new-project and new-document windows.
#include "ide/new_items/new_item_dialog.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "ui/caption_icons.h"
#include "ui/edit_browse_ctrl.h"

// Only makes the shared controls. A derived constructor then adds its rows with AddField and calls
// FinishLayout once, which places everything and binds the events. The layout's sizes are in
// dialog units and are converted to pixels here.
CNewItemDialog::CNewItemDialog(wxWindow* owner, const FRAME_LAYOUT& layout, ResourceBitmapLoader loadBitmap)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(layout.caption), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_loadBitmap(std::move(loadBitmap)),
      m_images(std::make_unique<wxImageList>(kNewItemImageSize, kNewItemImageSize, true)) {
    SetSmallCaptionIcon(this, layout.icon);
    m_tree = new wxTreeCtrl(this, layout.treeId, wxDefaultPosition, ConvertDialogToPixels(layout.tree),
                            wxTR_DEFAULT_STYLE | wxTR_SINGLE);
    m_list = new CImageListBox(this, layout.listId, wxDefaultPosition, ConvertDialogToPixels(layout.list));
    m_list->SetImageList(m_images.get());
    m_description = new wxTextCtrl(this, layout.descriptionId, wxEmptyString, wxDefaultPosition,
                                   ConvertDialogToPixels(layout.description), wxTE_MULTILINE | wxTE_READONLY);
    m_location = new CMyEditBrowseCtrl(this, layout.locationId, wxEmptyString);
    m_location->SetBrowseMode(CMyEditBrowseCtrl::BrowseMode::Folder);
    m_fields = new wxFlexGridSizer(2, FromDIP(4), FromDIP(6));
    // The second column holds the controls, so they take the extra width while the labels keep
    // theirs.
    m_fields->AddGrowableCol(1);
}

// m_images is a member and is destroyed before the base class deletes the child windows, so the
// list must let go of the pointer first.
CNewItemDialog::~CNewItemDialog() { m_list->SetImageList(nullptr); }

// Adds exactly two cells, label and control, which make one row of the two-column grid. The order
// of the calls is the order of the rows.
void CNewItemDialog::AddField(const char16_t* label, wxWindow* control) {
    m_fields->Add(new wxStaticText(this, wxID_ANY, ToWxString(label)), wxSizerFlags().CenterVertical());
    m_fields->Add(control, wxSizerFlags().Expand());
}

void CNewItemDialog::FinishLayout(wxWindow* note, const CCategoryTree& categories, const CWString& location) {
    // ChangeValue sets the text without sending a text event.
    m_location->GetEdit()->ChangeValue(ToWxString(location.GetText()));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_tree, wxSizerFlags(1).Expand().Border(wxRIGHT, FromDIP(6)));
    top->Add(m_list, wxSizerFlags(2).Expand());
    auto* ok = new wxButton(this, wxID_OK, ToWxString(u"确定(&O)"));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWxString(u"取消(&C)"));
    ok->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Either the note or the spacer takes the free width, which keeps the two buttons at the right
    // edge.
    if (note)
        buttons->Add(note, wxSizerFlags(1).CenterVertical());
    else
        buttons->AddStretchSpacer();
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT, FromDIP(8)));
    buttons->Add(cancel);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    column->Add(m_description, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(10)));
    column->Add(m_fields, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    // No top border, since the fields above already leave 10 below themselves.
    column->Add(buttons, wxSizerFlags().Expand().Border(wxALL & ~wxTOP, FromDIP(10)));
    // The window takes over the whole tree of sizers here, m_fields included, and its fitted size
    // becomes its minimum size.
    SetSizerAndFit(column);

    // Runs before the events are bound: it selects the root, and that must not call FillList while
    // the derived constructor is still at work. The derived class makes the first call itself.
    categories.ShowInTree(*m_tree);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { FillList(); });
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowDescription(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Accept(); });
    // The handler does not skip the event, so the dialog's default closing on OK does not run and
    // Accept alone decides whether the window ends.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); }, wxID_OK);
}

std::int64_t CNewItemDialog::SelectedCategory() const { return CCategoryTree::ItemOf(*m_tree, m_tree->GetSelection()); }

// Rows and images are cleared together, because each row refers to its image by an index into
// m_images and the next filling adds its images afresh.
void CNewItemDialog::ClearList() {
    m_list->GetEntries().Clear();
    m_list->SetItemCount(0);
    m_images->RemoveAll();
}

void CNewItemDialog::AddListItem(const std::u16string& name, const wxBitmap& bitmap, std::int64_t value) {
    m_list->AddItem(name.c_str(), AddNewItemImage(*m_images, bitmap), static_cast<std::uint64_t>(value));
}

// The description is renewed for an empty list too, so a category without entries is handled the
// same way as a selection.
void CNewItemDialog::SelectFirstEntry(bool any) {
    if (any) m_list->SetSelection(0);
    ShowDescription();
}

void CNewItemDialog::ShowDescriptionText(const std::u16string& text) { m_description->SetValue(ToWxString(text.c_str())); }
