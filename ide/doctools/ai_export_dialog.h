// Dialog 417, "输出 AI 知识库文档": the two methods, the folders, the merge and prefix texts, and the log
// of method one, over CAIExportForm. It ends with OK only for method two.
#pragma once

#include <memory>

#include "ui/base_dialog.h"

class CAIExportForm;
class CEditLogBuffer;
class CWxLogEdit;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class COutAILibDialog : public CMBaseDialog {
public:
    enum : int {
        kIdMethodOne = 2192,
        kIdMethodTwo = 2193,
        kIdSource = 2172,
        kIdSourceBrowse = 2174,
        kIdDestination = 2185,
        kIdDestinationBrowse = 2187,
        kIdMergeName = 2190,
        kIdSeparator = 2191,
        kIdProgramPrefix = 2173,
        kIdInterfacePrefix = 2186,
        kIdWithInterface = 2189,
        kIdSplit = 2200,
        kIdLog = 2188
    };

    COutAILibDialog(wxWindow* owner, CAIExportForm& form);
    ~COutAILibDialog() override;

    wxTextCtrl* GetField(int id) const;

private:
    void OnMethodChanged();
    void OnGenerate(wxCommandEvent& event);
    void OnCloseRequest();

    CAIExportForm& m_form;
    wxRadioButton* m_methodOne;
    wxStaticText* m_sourceLabel;
    wxTextCtrl* m_log;
    wxCheckBox* m_withInterface;
    wxCheckBox* m_split;
    wxButton* m_generate;
    wxButton* m_close;
    std::unique_ptr<CWxLogEdit> m_logView;
    std::unique_ptr<CEditLogBuffer> m_logBuffer;
};
