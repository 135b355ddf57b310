// CPrgQComSetupDialog: the window of the module selection: the search edit, the module list with its
// check boxes, a divider and the description of the selected module, select all, untick all but
// basic, OK (the changes applied) and Cancel. The list width and the dialog size are kept for the run
// of the program.
#pragma once

#include "ide/modules/module_selection_form.h"
#include "ui/base_dialog.h"
#include "ui/track_bar.h"

class CHTMLViewWnd;
class CModuleCheckList;
class wxStaticText;
class wxTextCtrl;

class CPrgQComSetupDialog : public CMBaseDialog, private ITrackBarNotify {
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

    CPrgQComSetupDialog(wxWindow* owner, CQFilter& project, const CQComInfoArray* installed,
                        const WCHAR* classLibFolder, IModuleChangesHost& host);
    ~CPrgQComSetupDialog() override;

    CModuleSelectionForm& Form() { return m_form; }
    CModuleCheckList& List() { return *m_list; }
    wxTextCtrl& Search() { return *m_search; }
    // The list column's width, kept within 100 pixels and the client width less 100.
    int ClampListWidth(int width) const;
    // Enter in the search edit or the list: the search from the item after the selection.
    void FindModule(bool afterSelection);
    void ShowSelectedModule();

private:
    void OnTrackBarMoved(bool vertical, int oldPosition, int newPosition, std::int64_t userValue) override;
    void Relayout();
    void OnOk(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CModuleSelectionForm m_form;
    IModuleChangesHost& m_host;
    wxTextCtrl* m_search;
    CModuleCheckList* m_list;
    CTrackBar* m_divider;
    CHTMLViewWnd* m_view;
    wxStaticText* m_hover;
    int m_listWidth;
};
