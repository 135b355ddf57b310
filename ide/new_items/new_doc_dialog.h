// CNewDocFileDialog: the window of the new-document form: the category tree, the list of document
// types with their icons (those the project does not accept greyed), the description, and the name,
// location and project fields.
#pragma once

#include <memory>
#include <vector>

#include "ide/new_items/new_doc_form.h"
#include "ide/new_items/new_item_dialog.h"

class wxChoice;
class wxTextCtrl;

class CNewDocFileDialog : public CNewItemDialog {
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

    CNewDocForm& Form() { return m_form; }
    // The entry added to the target folder by OK; null before and without a target.
    CQDocFile* GetDocFile() const { return m_docFile; }
    wxChoice& ProjectBox() { return *m_project; }

    void Accept() override;

private:
    void FillList() override;
    void ShowDescription() override { ShowDescriptionOf(m_form); }
    void RefreshEnabled();

    CNewDocForm m_form;
    wxTextCtrl* m_name;
    wxChoice* m_project;
    CQDocFile* m_docFile = nullptr;
};
