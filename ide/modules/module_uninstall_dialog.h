// CQComUninstallDialog: the window of the module uninstall: the project type, the user modules with
// their check boxes, a divider and the description of the selected module, tick all, tick none,
// uninstall and cancel.
#pragma once

#include <memory>
#include <vector>

#include "ide/modules/module_uninstall_form.h"
#include "ui/base_dialog.h"
#include "ui/track_bar.h"

class CHTMLViewWnd;
class CModuleCheckList;
class wxChoice;
struct CProjectTypeEntry;

class CQComUninstallDialog : public CMBaseDialog, private ITrackBarNotify {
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
    ~CQComUninstallDialog() override;

    CModuleUninstallForm& Form() { return *m_form; }
    CModuleCheckList& List() { return *m_list; }
    // Lists the user modules of the chosen project type.
    void FillModuleList();

private:
    void OnTrackBarMoved(bool vertical, int oldPosition, int newPosition, std::int64_t userValue) override;
    void Relayout();
    void ShowSelectedModule();

    const std::vector<std::unique_ptr<CProjectTypeEntry>>& m_types;
    IPackagePrompter& m_prompter;
    std::unique_ptr<CModuleUninstallForm> m_form;
    wxChoice* m_type;
    CModuleCheckList* m_list;
    CTrackBar* m_divider;
    CHTMLViewWnd* m_view;
    int m_listWidth;
};
