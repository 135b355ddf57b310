// Dialog 419, "文档格式转换:": source and output folders, the method and the seven operations, over
// CFolderConversionForm.
#pragma once

#include "ide/doctools/folder_conversion.h"
#include "ui/base_dialog.h"

class CFolderConversionForm;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

class CQuarrDocConvertDialog : public CMBaseDialog {
public:
    enum : int { kIdSourceBrowse = 2205, kIdOutputBrowse = 2172, kIdCheckAll = 3 };

    CQuarrDocConvertDialog(wxWindow* owner, CFolderConversionForm& form);

    // The conversion to run after OK.
    const CFolderConversionRequest& GetRequest() const { return m_request; }
    wxTextCtrl* GetSourceField() const { return m_source; }
    wxTextCtrl* GetOutputField() const { return m_output; }
    wxChoice* GetMethodBox() const { return m_method; }
    wxCheckBox* GetOperationBox(int index) const { return m_boxes[index]; }

private:
    void OnStart(wxCommandEvent& event);

    CFolderConversionForm& m_form;
    CFolderConversionRequest m_request;
    wxTextCtrl* m_source;
    wxTextCtrl* m_output;
    wxChoice* m_method;
    wxCheckBox* m_boxes[7];
};
