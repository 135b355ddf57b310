// CNewDocFileDialog: the window of the new-document form: the category tree, the list of document
// types with their icons (those the project does not accept greyed), the description, and the name,
// location and project fields.
#pragma once

#include <memory>
#include <vector>

#include "ide/new_items/new_doc_form.h"
#include "ide/new_items/new_item_images.h"
#include "ui/base_dialog.h"

class CImageListBox;
class CMyEditBrowseCtrl;
class wxChoice;
class wxImageList;
class wxTextCtrl;
class wxTreeCtrl;

class CNewDocFileDialog : public CMBaseDialog {
public:
    enum ControlId : int {
        kIdTree = 1009,
        kIdDescription = 1011,
        kIdList = 1042,
        kIdLocation = 1043,
        kIdName = 1044,
        kIdProject = 1045,
    };

    CNewDocFileDialog(wxWindow* owner, const std::vector<IComQDocManager*>& managers, INewItemHost& host,
                      CQFilter* target, ResourceBitmapLoader loadBitmap);
    ~CNewDocFileDialog() override;

    CNewDocForm& Form() { return m_form; }
    // The entry added to the target folder by OK; null before and without a target.
    CQDocFile* GetDocFile() const { return m_docFile; }
    CImageListBox& List() { return *m_list; }
    wxTreeCtrl& Tree() { return *m_tree; }
    wxChoice& ProjectBox() { return *m_project; }

    void Accept();

private:
    void FillList();
    void ShowDescription();
    void RefreshEnabled();

    CNewDocForm m_form;
    ResourceBitmapLoader m_loadBitmap;
    std::unique_ptr<wxImageList> m_images;
    wxTreeCtrl* m_tree;
    CImageListBox* m_list;
    wxTextCtrl* m_description;
    wxTextCtrl* m_name;
    CMyEditBrowseCtrl* m_location;
    wxChoice* m_project;
    CQDocFile* m_docFile = nullptr;
};
