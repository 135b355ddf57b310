/*
 * Shows the form's items as a tree with check images beside a read-only description, and adds the
 * chosen methods. m_ids maps a form index to its tree item and IndexOf maps back, which turns tree
 * events into form calls. A selection change refreshes the description and the button text through
 * DescribeSelection, a click on a check image or the space key goes through Toggle, and the button
 * or a double click through OnAdd. The window closes with 1 once the form accepts.
 */
#include "editor/dialogs/method_adder_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editor/dialogs/dialog_images.h"
#include "editor/dialogs/dialog_window_support.h"
#include "ui/wx_convert.h"

namespace {

// Numbers of the state images; only method rows are given one, so headings show no box.
constexpr int kUnchecked = 1, kChecked = 2;

}  // namespace

CMethodAdderDialog::CMethodAdderDialog(wxWindow* owner, CMethodAdderForm& form)
    : CMBaseDialog(owner, wxID_ANY, ToWxString(form.Title().c_str()), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_form(form) {
    SetIcon(LoadDialogIcon(kIconInsertion));
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* panes = new wxBoxSizer(wxHORIZONTAL);
    m_tree = new wxTreeCtrl(this, CMethodAdderForm::kIdTree, wxDefaultPosition, wxSize(320, 360),
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    m_description = new wxTextCtrl(this, CMethodAdderForm::kIdDescription, wxEmptyString, wxDefaultPosition,
                                   wxSize(360, 360), wxTE_MULTILINE | wxTE_READONLY);
    panes->Add(m_tree, 1, wxEXPAND | wxRIGHT, 8);
    panes->Add(m_description, 1, wxEXPAND);
    column->Add(panes, 1, wxEXPAND | wxALL, 8);
    m_addRemark = new wxCheckBox(this, CMethodAdderForm::kIdAddRemark,
                                 wxString::FromUTF8("是否添加注释(此处不添加也可以在所加入事件/虚拟方法的名称列上右键跳转到原定义方法处查看)"));
    m_addRemark->SetValue(form.IsAddRemark());
    column->Add(m_addRemark, 0, wxLEFT | wxRIGHT, 8);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(this, CMethodAdderForm::kIdHint,
                                 wxString::FromUTF8("同时选中多个项目的选择框可一次性加入多个方法,否则加入当前被选择项目方法.")),
                1, wxALIGN_CENTER_VERTICAL);
    m_add = new wxButton(this, 1, wxString::FromUTF8("添加(&A)"));
    m_add->SetDefault();
    bottom->Add(m_add, 0, wxLEFT, 8);
    bottom->Add(new wxButton(this, 2, wxString::FromUTF8("关闭(&C)")), 0, wxLEFT, 8);
    column->Add(bottom, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    SetEscapeId(2);

    if (auto images = LoadDialogImageList(kImageCheckCells, 16)) {
        // SetStateImageList doesn't take ownership, so the pointer is released into m_stateImages
        // and the destructor deletes it.
        m_stateImages = images.release();
        m_tree->SetStateImageList(m_stateImages);
    }
    const wxTreeItemId root = m_tree->AddRoot(wxEmptyString);
    for (const MethodAdderItem& item : form.Items()) {
        // The form lists a parent before its children, so the parent's id is already in m_ids.
        const wxTreeItemId parent = item.parent < 0 ? root : m_ids[item.parent];
        const wxTreeItemId id = m_tree->AppendItem(parent, ToWxString(item.text.c_str()));
        if (item.kind == MethodAdderItem::kMethod) m_tree->SetItemState(id, item.checked ? kChecked : kUnchecked);
        m_ids.push_back(id);
    }
    for (const wxTreeItemId& id : m_ids)
        if (m_tree->HasChildren(id)) m_tree->Expand(id);
    // The selection handler isn't bound yet, so DescribeSelection is called by hand at the end of
    // the constructor.
    if (!m_ids.empty()) m_tree->SelectItem(m_ids[form.Selected() < 0 ? 0 : form.Selected()]);

    Bind(wxEVT_BUTTON, &CMethodAdderDialog::OnAdd, this, 1);
    m_addRemark->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_form.OnAddRemarkClicked(m_addRemark->GetValue()); });
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { DescribeSelection(); });
    m_tree->Bind(wxEVT_TREE_STATE_IMAGE_CLICK, [this](wxTreeEvent& event) { Toggle(event.GetItem()); });
    m_tree->Bind(wxEVT_TREE_KEY_DOWN, [this](wxTreeEvent& event) {
        // Other keys are passed on to the tree, which needs them for moving and folding.
        if (event.GetKeyCode() == WXK_SPACE) Toggle(m_tree->GetSelection());
        else event.Skip();
    });
    // A double click adds at once and goes no further (it would fold the item).
    m_tree->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        int flags = 0;
        const wxTreeItemId id = m_tree->HitTest(event.GetPosition(), flags);
        // Selecting fires the selection handler, so the form knows the clicked item before OnAdd
        // runs. When no item is hit, the current choice is added.
        if (id.IsOk()) m_tree->SelectItem(id);
        wxCommandEvent add;
        OnAdd(add);
    });
    DescribeSelection();
}

CMethodAdderDialog::~CMethodAdderDialog() {
    // The tree is a child window that the base class destroys after this body, so it must let go
    // of the images before they are deleted.
    m_tree->SetStateImageList(nullptr);
    delete m_stateImages;
}

int CMethodAdderDialog::IndexOf(const wxTreeItemId& id) const {
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == id) return static_cast<int>(i);
    return -1;
}

void CMethodAdderDialog::Toggle(const wxTreeItemId& id) {
    const int index = id.IsOk() ? IndexOf(id) : -1;
    if (index < 0 || m_form.Items()[index].kind != MethodAdderItem::kMethod) return;
    const bool checked = !m_form.Items()[index].checked;
    // The form's flag and the tree's image change together; the flag is the one Add reads.
    m_form.SetChecked(index, checked);
    m_tree->SetItemState(id, checked ? kChecked : kUnchecked);
}

void CMethodAdderDialog::DescribeSelection() {
    const wxTreeItemId selected = m_tree->GetSelection();
    m_form.Select(selected.IsOk() ? IndexOf(selected) : -1);
    m_description->ChangeValue(ToWxString(m_form.Describe().c_str()));
    m_description->ShowPosition(0);
    m_add->SetLabel(ToWxString(m_form.AddButtonText().c_str()));
}

void CMethodAdderDialog::OnAdd(wxCommandEvent&) {
    EditorFormError error;
    if (m_form.Add(m_addRemark->GetValue(), error)) EndModal(1);
    else ShowFormError(this, error);
}

int RunMethodAdderDialog(wxWindow* owner, CMethodAdderForm& form) {
    return RunEditorDialog(form, [&] {
        // The caller owns the form, so the results outlive the window.
        CMethodAdderDialog dialog(owner, form);
        return EndCodeOf(dialog.ShowModal());
    });
}
