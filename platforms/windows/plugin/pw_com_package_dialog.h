// CComPackageDialog ("COM自动封装器"): names a COM class or a type-library file and the program file to
// write the wrapper classes into; OK writes it and opens it in the IDE.
#pragma once

#include "platforms/windows/plugin/pw_com_package_form.h"
#include "ui/base_dialog.h"

class IComPluginOwner;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class CComPackageDialog : public CMBaseDialog {
public:
    // iconFile: the dialog's small icon (an image file; none when it cannot be read).
    CComPackageDialog(wxWindow* parent, IComPluginOwner* owner, const CComPackageForm& form,
                      const std::u16string& iconFile);

    // The control of an id (for the tests' events).
    wxWindow* Control(int id) const { return FindWindow(id); }
    // Registers the OCX file (the register button's choice); the outcome in a box.
    void RegisterOcx(const std::u16string& path);

private:
    void AddControls();
    void EnableGroups();
    void OnRadio(wxCommandEvent& event);
    void OnChooseOutput(wxCommandEvent& event);
    void OnChooseLibrary(wxCommandEvent& event);
    void OnRegister(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    ComPackageInput ReadFields() const;
    void Report(const ComPackageFailure& failure);

    IComPluginOwner* m_owner;
    const CComPackageForm& m_form;
    wxRadioButton* m_byName = nullptr;
    wxRadioButton* m_byFile = nullptr;
    wxTextCtrl* m_typeName = nullptr;
    wxTextCtrl* m_libraryFile = nullptr;
    wxTextCtrl* m_outputPath = nullptr;
    wxStaticText* m_status = nullptr;
};

// Runs the dialog over the owner's main window.
void RunComPackageDialog(IComPluginOwner* owner, const std::u16string& installRoot,
                         const std::u16string& pluginFolder);
