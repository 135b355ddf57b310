// Dialog 421, "生成类库接口HTML帮助文档": the project type, the scope, the root folder, the page sub-folder,
// the log and the buttons, over CHelpSiteForm. Generation runs inside the button's handler.
#pragma once

#include <memory>

#include "ui/base_dialog.h"

class CEditLogBuffer;
class CHelpSiteForm;
class CWxLogEdit;
class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

class CMakeHtmlHelpDocDialog : public CMBaseDialog {
public:
    enum : int {
        kIdProjectType = 1057,
        kIdScope = 2208,
        kIdRootFolder = 2185,
        kIdBrowse = 2187,
        kIdSubFolder = 2207,
        kIdLog = 2188,
        kIdOpenFolder = 3,
        kIdGenerate = 1,
        kIdClose = 2,
    };

    CMakeHtmlHelpDocDialog(wxWindow* owner, CHelpSiteForm& form);
    ~CMakeHtmlHelpDocDialog() override;

private:
    void OnProjectTypeChosen();
    void UpdateState();
    void OnGenerate();

    CHelpSiteForm& m_form;
    wxChoice* m_projectType;
    wxStaticText* m_scope;
    wxTextCtrl* m_root;
    wxTextCtrl* m_subFolder;
    wxTextCtrl* m_log;
    wxButton* m_openFolder;
    wxButton* m_generate;
    std::unique_ptr<CWxLogEdit> m_logView;
    std::unique_ptr<CEditLogBuffer> m_logBuffer;
};
