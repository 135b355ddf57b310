// CQGRPMakeDialog: the window of the module definition maker. Its controls mirror a CQGrpForm, which
// holds the list handling, opening and saving; the dialog ends only once unsaved changes were offered.
#pragma once

#include <wx/icon.h>

#include <vector>

#include "ide/modules/module_definition_form.h"
#include "ide/packages/wx_package_prompter.h"
#include "ui/base_dialog.h"

class wxCheckListBox;
class wxChoice;
class wxListBox;
class wxTextCtrl;

// The small icon of the module definition maker and of the package maker, a picture of the IDE's data.
inline constexpr int kModuleMakerIcon = 395;

class CQGRPMakeDialog : public CMBaseDialog {
public:
    // icon: the window's small icon (none when not valid).
    CQGRPMakeDialog(wxWindow* parent, const std::vector<PACKAGE_PROJECT_TYPE>& types, const wxIcon& icon);

    CQGrpForm& Form() { return m_form; }
    // Puts the form into the controls.
    void ShowForm();
    // Offers unsaved changes for saving; false when the user cancelled or the save failed.
    bool AskSaveChanges();

private:
    void BuildControls();
    void BindEvents();
    void ShowDocuments();
    void ShowDependencies();
    void SyncFileEdit();
    void UpdateTitle();
    void Focus(QGrpFormField field);
    bool Save(bool askPath);
    void OnOpen();
    void OnAddFiles();
    void OnBrowseBaseFolder();
    void OnConvertToRelative();

    CWxPackagePrompter m_prompter{this};
    CQGrpForm m_form;
    bool m_filling = false;
    wxChoice* m_types = nullptr;
    wxTextCtrl* m_author = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_version = nullptr;
    wxTextCtrl* m_uniqueMark = nullptr;
    wxTextCtrl* m_comment = nullptr;
    wxTextCtrl* m_fileEdit = nullptr;
    wxListBox* m_documents = nullptr;
    wxTextCtrl* m_baseFolder = nullptr;
    wxCheckListBox* m_dependencies = nullptr;
};

// Runs the dialog modally over parent.
void RunModuleDefinitionMaker(wxWindow* parent, const std::vector<PACKAGE_PROJECT_TYPE>& types,
                              const wxIcon& icon);
