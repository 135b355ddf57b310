// CSettingDialog: the dialog through which the user edits option catalogues: a tree of setting nodes
// and, for the selected node, a property grid over a working copy of its catalogue, applied to the real
// catalogue page by page; it also saves option values to scheme files and loads them back (".qui" for
// the user-interface scheme, ".qds" for all options).
#pragma once

#include <wx/treebase.h>

#include "ide/settings/setting_layout.h"
#include "ide/settings/setting_prompter.h"
#include "ide/settings/setting_tree.h"
#include "ui/base_dialog.h"

class CPropGrid;
class wxButton;
class wxChoice;
class wxStaticText;
class wxTreeCtrl;
class wxTreeEvent;

// Told after every apply, reset and scheme load.
class CSettingModifiedProcessor {
public:
    virtual void ProcessModified() = 0;

protected:
    ~CSettingModifiedProcessor() = default;
};

// Control ids of the dialog.
enum SettingDialogId : int {
    kSettingResetPage = 3,
    kSettingOwnSettings = 4,
    kSettingApplyPage = 5,
    kSettingSaveUiScheme = 6,
    kSettingLoadUiScheme = 7,
    kSettingSaveAllScheme = 8,
    kSettingLoadAllScheme = 9,
    kSettingJumpList = 1057,
    kSettingJumpLabel = 1058,
    kSettingTree = 1009,
    kSettingGrid = 1056,
};

class CSettingDialog : public CMBaseDialog {
public:
    // baseFolder: for the grid's relative paths (may be empty); fullOptions shows the user-interface
    // scheme buttons; processor may be null. dataFolder: the installation's data folder (its icon, and
    // "ui" below it where scheme files are looked for first).
    CSettingDialog(wxWindow* owner, const WCHAR* baseFolder, CSettingDataItem& root, const WCHAR* title,
                   bool fullOptions, CSettingModifiedProcessor* processor, const WCHAR* dataFolder);
    ~CSettingDialog() override;

    // Set when a page was applied, reset or loaded from a scheme: the dialog's result.
    bool IsApplied() const { return m_applied; }
    void SetPrompter(ISettingPrompter* prompter);

    CPropGrid* GetPropGrid() const { return m_grid; }
    wxTreeCtrl* GetTree() const { return m_tree; }
    wxChoice* GetJumpList() const { return m_jumpList; }
    CSettingDataItem* GetCurrentNode() const { return m_current; }
    SettingDialogRects GetControlRects() const;
    bool IsSinglePage() const { return m_singlePage; }

    void ApplyPage();
    void ResetPage();
    void SaveScheme(bool onlyUi);
    void LoadScheme(bool onlyUi);

private:
    void CreateControls();
    void SizeFromSettings();
    void LayoutControls();
    void FillTree();
    void AddTreeNodes(const wxTreeItemId& parent, CSettingDataItem& node);
    void ShowPage(CSettingDataItem* node);
    void StoreWindowState();
    void Processed();

    void OnSize(wxSizeEvent& event);
    void OnGridChanged(wxEvent& event);
    void OnSelChanging(wxTreeEvent& event);
    void OnSelChanged(wxTreeEvent& event);
    void OnJump(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);

    CSettingDataItem& m_root;
    CSettingDataItem* m_current = nullptr;
    CSettingModifiedProcessor* m_processor;
    bool m_singlePage;
    bool m_fullOptions;
    bool m_applied = false;
    bool m_filling = false;
    CWString m_schemeFolder;
    CWindowSettingPrompter m_windowPrompter;
    ISettingPrompter* m_prompter;
    wxTreeCtrl* m_tree = nullptr;
    wxStaticText* m_jumpLabel = nullptr;
    wxChoice* m_jumpList = nullptr;
    CPropGrid* m_grid = nullptr;
    wxButton* m_buttons[10] = {};  // by id 1 ... 9 (1 and 2 are OK and Cancel)
    double m_scale = 1;
};
