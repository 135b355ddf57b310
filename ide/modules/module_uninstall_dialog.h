// CQComUninstallDialog: the window of the module uninstall: the project type, the user modules with
// their check boxes, a divider and the description of the selected module, tick all, tick none,
// uninstall and cancel.
#pragma once

#include <memory>
#include <vector>

#include "ide/modules/module_list_panes.h"
#include "ide/modules/module_uninstall_form.h"
#include "ui/base_dialog.h"

class CModuleCheckList;
class wxChoice;
struct CProjectTypeEntry;

class CQComUninstallDialog : public CMBaseDialog {
public:
    enum ControlId : int {
        kIdTickAll = 4,
        kIdTickNone = 5,
        kIdList = 1002,
        kIdProjectType = 1057,
        kIdListLabel = 2124,
        kIdHoverText = 2128,
        kIdTypeLabel = 2135,
        kIdDivider = 32855,
    };

    CQComUninstallDialog(wxWindow* owner, const std::vector<std::unique_ptr<CProjectTypeEntry>>& types,
                         IPackagePrompter& prompter);

    CModuleUninstallForm& Form() { return *m_form; }
    CModuleCheckList& List() { return *m_list; }
    // Lists the user modules of the chosen project type.
    void FillModuleList();

private:
    void ShowSelectedModule();

    const std::vector<std::unique_ptr<CProjectTypeEntry>>& m_types;
    IPackagePrompter& m_prompter;
    std::unique_ptr<CModuleUninstallForm> m_form;
    wxChoice* m_type;
    CModuleCheckList* m_list;
    std::unique_ptr<CModuleListPanes> m_panes;
};
