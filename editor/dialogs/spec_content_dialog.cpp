/*
 * Shows the form's tabs as icon lists in a modal window and turns the outcome of Add into an end
 * code. The runner makes the image list first, then builds the form, whose constructor appends
 * further pictures through the loader, and last hands the list to the window. Selection and tab
 * events are passed to the form, and the description and the state of the Add button are read back
 * from it. The window holds the form by reference, so the form must outlive it.
 */
#include "editor/dialogs/spec_content_dialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "editor/dialogs/dialog_images.h"
#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/dialog_window_support.h"
#include "editor/ne_qdoc_app.h"
#include "editor/ne_setting_groups.h"
#include "port/os_path.h"
#include "ui/wx_convert.h"

namespace {

constexpr int kEntrySize = 32;

}  // namespace

std::unique_ptr<wxImageList> MakeEntryImageList() {
    if (auto images = LoadDialogImageList(kImageEntryStrip, kEntrySize)) return images;
    auto images = std::make_unique<wxImageList>(kEntrySize, kEntrySize, true, 1);
    wxImage blank(kEntrySize, kEntrySize);
    // The mask colour equals the fill colour, so these placeholders are drawn fully transparent.
    blank.SetMaskColour(255, 0, 255);
    blank.SetRGB(wxRect(0, 0, kEntrySize, kEntrySize), 255, 0, 255);
    // The fallback needs the same number of images as the built-in strip: the form numbers loaded
    // bitmaps from kBuiltinImages, so with fewer blanks their indexes would point past the list.
    for (int i = 0; i < CSpecContentForm::kBuiltinImages; ++i) images->Add(wxBitmap(blank));
    return images;
}

CSpecContentForm::ImageLoader EntryImageLoader(wxImageList& images) {
    return [&images](const std::u16string& path) {
        wxImage image;
        // A failed load returns before Add, so the list does not grow and the form does not count
        // the image; both must stay in step.
        if (!image.LoadFile(wxString::FromUTF8(ToOsPath(path.c_str()))) || !image.IsOk()) return false;
        image.SetMaskColour(255, 0, 255);
        images.Add(wxBitmap(image.Scale(kEntrySize, kEntrySize, wxIMAGE_QUALITY_HIGH)));
        return true;
    };
}

CAddSpecContentDialog::CAddSpecContentDialog(wxWindow* owner, CSpecContentForm& form,
                                             std::unique_ptr<wxImageList> entryImages)
    : CMBaseDialog(owner, wxID_ANY, wxString::FromUTF8("插入特定内容"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_form(form), m_entryImages(std::move(entryImages)) {
    SetIcon(LoadDialogIcon(kIconInsertion));
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_tabs = new wxNotebook(this, CSpecContentForm::kIdTabs, wxDefaultPosition, wxSize(520, 260));
    if (wxImageList* icons = NEApp().GetElementIcons()) m_tabs->SetImageList(icons);
    for (int tab = 0; tab < CSpecContentForm::kTabCount; ++tab) {
        auto* list = new wxListCtrl(m_tabs, CSpecContentForm::kListIds[tab], wxDefaultPosition, wxDefaultSize,
                                    wxLC_ICON | wxLC_SINGLE_SEL | wxLC_AUTOARRANGE);
        // SetImageList leaves ownership with m_entryImages, which the lists share.
        if (m_entryImages) list->SetImageList(m_entryImages.get(), wxIMAGE_LIST_NORMAL);
        const std::vector<int>& entries = form.TabEntries(tab);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const SpecContentItem& item = form.Items()[entries[i]];
            // The row equals the position in TabEntries(tab), and that position is what
            // SelectEntry expects. The item data holds the index into Items() instead.
            const long row = list->InsertItem(static_cast<long>(i), ToWxString(item.text.c_str()), item.image);
            list->SetItemData(row, entries[i]);
        }
        // Done before the handlers are bound, because they write to m_description, which is
        // created further down. The form already has entry 0 selected for a tab with entries.
        if (!entries.empty()) list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_tabs->AddPage(list, ToWxString(form.TabLabel(tab).c_str()), false,
                        m_tabs->GetImageList() ? CSpecContentForm::TabImage(tab) : -1);
        m_lists[tab] = list;
        list->Bind(wxEVT_LIST_ITEM_SELECTED, [this, tab](wxListEvent& event) {
            m_form.SelectEntry(tab, static_cast<int>(event.GetIndex()));
            UpdateDescription();
        });
        list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this, tab](wxListEvent&) {
            // Moving from one entry to another may pass through here first; the selection event
            // that follows sets the new row. With -1 left, Add asks for a selection.
            m_form.SelectEntry(tab, -1);
            UpdateDescription();
        });
        // A double click or Enter in a list adds.
        list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
            // OnAdd ignores its event, so an empty one will do.
            wxCommandEvent add;
            OnAdd(add);
        });
    }
    column->Add(m_tabs, 1, wxEXPAND | wxALL, 8);
    m_description = new wxTextCtrl(this, CSpecContentForm::kIdDescription, wxEmptyString, wxDefaultPosition,
                                   wxSize(-1, 80), wxTE_MULTILINE | wxTE_READONLY);
    column->Add(m_description, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(this, 1, wxString::FromUTF8("添加(&A)"));
    add->SetDefault();
    buttons->Add(add, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, 2, wxString::FromUTF8("关闭(&C)")));
    column->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(column);
    SetEscapeId(2);
    Bind(wxEVT_BUTTON, &CAddSpecContentDialog::OnAdd, this, 1);
    // The remembered tab is selected before the handler is bound, then shown by the explicit call
    // below. That call is needed anyway, since selecting the current page again would bring no
    // change event, and it must come after the buttons exist.
    m_tabs->SetSelection(form.SelectedTab());
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent&) { ShowSelectedTab(); });
    ShowSelectedTab();
}

CAddSpecContentDialog::~CAddSpecContentDialog() {
    // The child lists are destroyed by the base class after m_entryImages is gone, so they have to
    // let go of the images here.
    for (wxListCtrl* list : m_lists) list->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
}

void CAddSpecContentDialog::ShowSelectedTab() {
    const int tab = m_tabs->GetSelection();
    // The form must learn the tab first, since IsAddEnabled and Description answer for its current
    // tab. A selection of -1 disables Add.
    m_form.ShowSelectedTab(tab);
    if (tab >= 0) m_lists[tab]->SetFocus();
    FindWindow(1)->Enable(m_form.IsAddEnabled());
    UpdateDescription();
}

void CAddSpecContentDialog::UpdateDescription() {
    m_description->ChangeValue(ToWxString(m_form.Description().c_str()));
    m_description->ShowPosition(0);
}

void CAddSpecContentDialog::OnAdd(wxCommandEvent&) {
    EditorFormError error;
    const int end = m_form.Add(error, this);
    // An end code of 0 without an error text, as after a cancelled value prompt, leaves the dialog
    // open without a message.
    if (!error.text.empty()) ShowFormError(this, error);
    if (end) EndModal(end);
}

int RunSpecContentDialog(wxWindow* owner, INEDialogHost& host, CPrgElement* cls, CPrgElement* method,
                         SpecContentResult& result) {
    // Without a running toolkit (a scripted run) there are no pictures to make.
    std::unique_ptr<wxImageList> images = wxTheApp ? MakeEntryImageList() : nullptr;
    CSpecContentForm form(host, host.GetDocumentFolder(), host.GetProjectDocSet(), cls, method, GetNEHistorySetting(),
                          images ? EntryImageLoader(*images) : CSpecContentForm::ImageLoader());
    const int end = RunEditorDialog(form, [&] {
        // The loader refers to the list object and is called only while the form is constructed,
        // so ownership can pass to the dialog here.
        CAddSpecContentDialog dialog(owner, form, std::move(images));
        // Folds whatever other code the window closes with into 2.
        return dialog.ShowModal() == 1 ? 1 : 2;
    });
    // The caller's result stays untouched unless the end code is 1.
    if (end == 1) result = {form.ResultKind(), form.ResultClass(), form.NewName(), form.Value()};
    return end;
}
