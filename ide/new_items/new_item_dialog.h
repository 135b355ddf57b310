// CNewItemDialog: what the new-project and new-document windows share: the category tree beside the
// list of items with their images, the description under them, a grid of labelled fields (the
// location among them) and OK and Cancel. OK runs the window's Accept.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>

#include "ide/new_items/category_tree.h"
#include "ide/new_items/new_item_images.h"
#include "ui/base_dialog.h"
#include "ui/image_list_box.h"
#include "ui/wx_convert.h"

class CMyEditBrowseCtrl;
class wxFlexGridSizer;
class wxImageList;
class wxTextCtrl;
class wxTreeCtrl;

class CNewItemDialog : public CMBaseDialog {
public:
    CImageListBox& List() { return *m_list; }
    wxTreeCtrl& Tree() { return *m_tree; }

    virtual void Accept() = 0;

protected:
    // Sizes are in dialog units; ids those of the window's template.
    struct FRAME_LAYOUT {
        const char16_t* caption;
        int icon;
        wxSize tree;
        wxSize list;
        wxSize description;
        int treeId;
        int listId;
        int descriptionId;
        int locationId;
    };

    CNewItemDialog(wxWindow* owner, const FRAME_LAYOUT& layout, ResourceBitmapLoader loadBitmap);
    ~CNewItemDialog() override;

    void AddField(const char16_t* label, wxWindow* control);
    // Lays the window out with note (or null) left of the buttons, shows the form's categories and
    // location, and binds the tree, the list and OK.
    void FinishLayout(wxWindow* note, const CCategoryTree& categories, const CWString& location);

    // The form's list refilled for the tree's selected category: addEntry(form entry) adds each item.
    template <typename Form, typename AddEntry>
    void FillListFrom(Form& form, AddEntry addEntry) {
        form.FillList(SelectedCategory());
        ClearList();
        for (const auto& entry : form.List()) addEntry(entry);
    }
    void AddListItem(const std::u16string& name, const wxBitmap& bitmap, std::int64_t value);
    // The selected entry becomes the form's and its description is shown.
    template <typename Form>
    void ShowDescriptionOf(Form& form) {
        const int index = m_list->GetSelection();
        form.selected = index;
        ShowDescriptionText(index < 0 ? std::u16string()
                                      : form.Describe(form.List()[static_cast<std::size_t>(index)].value));
    }
    void SelectFirstEntry(bool any);

    ResourceBitmapLoader m_loadBitmap;
    CMyEditBrowseCtrl* m_location;

private:
    std::int64_t SelectedCategory() const;
    void ClearList();
    void ShowDescriptionText(const std::u16string& text);
    // Called on every selection change of the tree.
    virtual void FillList() = 0;
    virtual void ShowDescription() = 0;

    std::unique_ptr<wxImageList> m_images;
    wxTreeCtrl* m_tree;
    CImageListBox* m_list;
    wxTextCtrl* m_description;
    wxFlexGridSizer* m_fields;
};
