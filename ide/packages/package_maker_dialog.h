// CMakeQComInstallPackageDialog: the window of the package maker. It mirrors its controls into a
// CPackageMakerForm, which holds every check and step; the dialog stays open after each package.
#pragma once

#include <wx/icon.h>

#include "ide/packages/package_maker_form.h"
#include "ide/packages/wx_package_prompter.h"
#include "ui/base_dialog.h"

class wxChoice;
class wxTextCtrl;

class CMakeQComInstallPackageDialog : public CMBaseDialog {
public:
    // icon: the window's small icon, also given to the module definition maker it opens (none when
    // not valid); paramFile: a parameter file loaded at once (empty: none).
    CMakeQComInstallPackageDialog(wxWindow* parent, std::vector<PACKAGE_PROJECT_TYPE> types,
                                  const wxIcon& icon, const WCHAR* defaultCertificate,
                                  const WCHAR* paramFile = u"");

    CPackageMakerForm& Form() { return m_form; }
    // Copies the controls into the form's fields, and back.
    void ReadControls();
    void WriteControls();

private:
    void OnGenerate();
    void OnSaveParams();
    void OnLoadParams();
    void LoadParamFile(const WCHAR* path);
    void Focus(PackageMakerField field);

    CWxPackagePrompter m_prompter{this};
    CPackageMakerForm m_form;
    wxIcon m_icon;
    wxChoice* m_types = nullptr;
    wxTextCtrl* m_subDir = nullptr;
    wxTextCtrl* m_certificate = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_passwordAgain = nullptr;
    wxTextCtrl* m_packageFile = nullptr;
};

// Runs the dialog modally over parent.
void RunPackageMakerDialog(wxWindow* parent, std::vector<PACKAGE_PROJECT_TYPE> types, const wxIcon& icon,
                           const WCHAR* defaultCertificate, const WCHAR* paramFile);
