// Dialog 409, "程序格式转换:": the documents to convert, the method and the output folder, over
// CFormatConversionForm.
#pragma once

#include "ui/base_dialog.h"

// Declares the window side of the program-format conversion: the controls show and change a form
// owned by the caller, and Refill copies the form's state back into the list after a change.
class CFormatConversionForm;
class wxCheckListBox;
class wxChoice;
class wxTextCtrl;

class CConvertPrgDocFormatDialog : public CMBaseDialog {
public:
    enum : int {
        kIdAddFolder = 2171,
        kIdAddFiles = 2172,
        kIdCheckAll = 2167,
        kIdUncheckAll = 2168,
        kIdClear = 2173,
        kIdFolder = 2169,
        kIdBrowse = 2170
    };

    CConvertPrgDocFormatDialog(wxWindow* owner, CFormatConversionForm& form);

    wxCheckListBox* GetList() const { return m_list; }
    wxChoice* GetMethodBox() const { return m_method; }
    wxTextCtrl* GetFolderField() const { return m_folder; }

private:
    void Refill();
    void OnGenerate(wxCommandEvent& event);

    // Not owned; the caller reads the outcome from it after the dialog has closed.
    CFormatConversionForm& m_form;
    wxCheckListBox* m_list;
    wxChoice* m_method;
    wxTextCtrl* m_folder;
};
