// CPrgQComSetupDialog: the window of the module selection: the search edit, the module list with its
// check boxes, a divider and the description of the selected module, select all, untick all but
// basic, OK (the changes applied) and Cancel. The list width and the dialog size are kept for the run
// of the program. With the IDE's tip list, the search edit offers the installed modules its text
// matches by the input method's comparator (pinyin initials).
#pragma once

#include <memory>

#include "ide/modules/module_list_panes.h"
#include "ide/modules/module_selection_form.h"
#include "ui/base_dialog.h"

class CComTipListWindow;
class CModuleCheckList;
class IComPluginOwner;
class wxStaticText;
class wxTextCtrl;

class CPrgQComSetupDialog : public CMBaseDialog {
public:
    enum ControlId : int {
        kIdSelectAll = 4,
        kIdUntickNonBasic = 5,
        kIdList = 1002,
        kIdSearchLabel = 2118,
        kIdSearch = 2119,
        kIdListLabel = 2124,
        kIdHoverText = 2128,
        kIdDivider = 32855,
    };

    // services lends the tip list and the comparator (null: no pinyin list).
    CPrgQComSetupDialog(wxWindow* owner, CQFilter& project, const CQComInfoArray* installed,
                        const WCHAR* classLibFolder, IModuleChangesHost& host, IComPluginOwner* services);
    ~CPrgQComSetupDialog() override;

    CModuleSelectionForm& Form() { return m_form; }
    CModuleCheckList& List() { return *m_list; }
    wxTextCtrl& Search() { return *m_search; }
    // Enter in the search edit or the list: the search from the item after the selection.
    void FindModule(bool afterSelection);
    void ShowSelectedModule();

private:
    void OnOk(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnSearchChange();
    void OnSearchKillFocus(wxFocusEvent& event);
    void OnSearchListChoice(const WCHAR* name, std::uint64_t userData, std::uint64_t context, std::uint64_t user);
    void CloseTipList();

    struct TipListReleaser {
        void operator()(CComTipListWindow* list) const;
    };

    CModuleSelectionForm m_form;
    IModuleChangesHost& m_host;
    wxTextCtrl* m_search;
    CModuleCheckList* m_list;
    std::unique_ptr<CModuleListPanes> m_panes;
    wxStaticText* m_hover;
    IComPluginOwner* m_services;
    std::unique_ptr<CComTipListWindow, TipListReleaser> m_tipList;
    bool m_settingSearch = false;  // set while the dialog itself writes the search text
};
