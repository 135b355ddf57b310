// CAddSpecContentDialog ("插入特定内容"): five tabs of insertable content with icons, the description of
// the selected entry and Add, over its form.
#pragma once

#include <memory>

#include "editor/dialogs/spec_content_form.h"
#include "ui/base_dialog.h"

class wxImageList;
class wxListCtrl;
class wxNotebook;
class wxTextCtrl;

class CAddSpecContentDialog : public CMBaseDialog {
public:
    // entryImages: the 32 x 32 images of the entries (the built-in ones, then those the form loaded).
    CAddSpecContentDialog(wxWindow* owner, CSpecContentForm& form, std::unique_ptr<wxImageList> entryImages);
    ~CAddSpecContentDialog() override;
    wxNotebook* GetTabs() const { return m_tabs; }
    wxListCtrl* GetList(int tab) const { return m_lists[tab]; }

private:
    void ShowSelectedTab();
    void UpdateDescription();
    void OnAdd(wxCommandEvent& event);

    CSpecContentForm& m_form;
    wxNotebook* m_tabs;
    wxListCtrl* m_lists[CSpecContentForm::kTabCount] = {};
    wxTextCtrl* m_description;
    std::unique_ptr<wxImageList> m_entryImages;
};

// The entry images: image list 1018 cut into 32 x 32 images (blank ones when it cannot be read), to
// which the loader the form is given appends the bitmap files of the entries.
std::unique_ptr<wxImageList> MakeEntryImageList();
CSpecContentForm::ImageLoader EntryImageLoader(wxImageList& images);

// What the editor inserts after a result of 1.
struct SpecContentResult {
    int kind = -1;
    CPrgElement* declaringClass = nullptr;  // kinds 3 to 6
    std::u16string newName;                 // kinds 3, 5 and 6
    std::u16string value;                   // kinds 5 and 6, possibly empty
};

// Runs the dialog for the class and method at the caret (either may be null) over the host's document
// set (or the script of the tests): 1 with the result, 2 otherwise (also after a content inserter ran).
int RunSpecContentDialog(wxWindow* owner, INEDialogHost& host, CPrgElement* cls, CPrgElement* method,
                         SpecContentResult& result);
