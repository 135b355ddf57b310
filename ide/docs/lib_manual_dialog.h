// CLibManualDialog: the library manual in its pane beside the solution view. Under a small tool bar it
// shows one of two pages: the contents page (a module search box with the input method's list and the
// catalogue's tree) and the find page (project type, module and member kind lists, the find box and
// the match list). Selecting an item or a match shows its help page; the tree's context menu runs the
// manual's commands on the selected item.
#pragma once

#include <wx/panel.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ide/docs/lib_manual_commands.h"
#include "ide/docs/library_catalogue.h"
#include "ui/list_dialog.h"

class CImageListBox;
class CInputMethodComparator;
class wxChoice;
class wxImageList;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;

// What the manual asks of the IDE beyond its commands.
class ILibManualHost : public ILibManualCommandHost {
public:
    virtual void SetStateText(const WCHAR* text) = 0;
    // The IDE's comparator with one reference for the caller.
    virtual CInputMethodComparator* GetInputMethodComparator() = 0;
    // The solution's active project (else its first) and its name; null without a project.
    virtual CQFilter* GetActiveProject() = 0;
    // Brings the manual's pane to the front.
    virtual void ShowManualPane() = 0;
    // A picture of the IDE's resources; an invalid bitmap when there is none.
    virtual wxBitmap LoadResourceBitmap(int number) = 0;

protected:
    ~ILibManualHost() = default;
};

class CLibManualDialog : public wxPanel {
public:
    enum ControlId : int {
        kIdToolContents = 2118,
        kIdToolFind = 2119,
        kIdToolRefresh = 2103,
        kIdTree = 2113,
        kIdMatchList = 2114,
        kIdFindBox = 2115,
        kIdFindLabel = 2116,
        kIdProjectTypeLabel = 2117,
        kIdModuleSearchLabel = 2118,
        kIdModuleSearchBox = 2119,
        kIdModuleLabel = 2120,
        kIdKindLabel = 2121,
        kIdProjectTypeList = 1057,
        kIdModuleList = 1058,
        kIdKindList = 1059,
        kIdToolBar = 371,
    };

    CLibManualDialog();
    ~CLibManualDialog() override;
    bool Create(wxWindow* parent, CLibManualCatalogue& catalogue, wxImageList* images, ILibManualHost& host);

    // Rebuilds the catalogue and shows it again (restore: select the project type remembered last).
    void ReloadLibraries(bool restore);
    // Mirrors the catalogue's tree and project types after it was rebuilt elsewhere.
    void ShowCatalogue();
    void ApplyColors(const wxFont* font);
    void ShowFindPage(bool find, bool force);
    bool IsFindPageShown() const;

    bool ShowSelectedItemHelp(bool open);
    bool ShowTreeItemHelp(const CLoadedLibraryInfo* library, std::int64_t value, bool open);
    void FindNextModule(bool fromSelection);
    void RunSearch();
    void ListSearchResults(std::int64_t library, std::int64_t module, std::int32_t kind, const WCHAR* text);
    void FillModuleCombo();
    bool SelectLinkTarget(const CLoadedLibraryInfo* library, const CDocLinkTarget& target);
    bool SearchLibrary(const WCHAR* text, const WCHAR* projectTypeId);
    const CQComInfo* FindModuleOfFile(const WCHAR* path) const;
    bool SelectInstalledModule(const WCHAR* projectTypeId, const WCHAR* path);
    // Runs a command of the context menu on the selected item.
    bool HandleLibCommand(int id);
    // The context menu for the selected item, its texts and states from the command table (its item ids
    // are the commands' menu ids, ToMenuId).
    std::unique_ptr<wxMenu> MakeContextMenu() const;

    wxTreeCtrl* GetTree() const { return m_tree; }
    wxTextCtrl* GetModuleBox() const { return m_moduleBox; }
    wxTextCtrl* GetFindBox() const { return m_findBox; }
    CImageListBox* GetMatchList() const { return m_matchList; }
    wxChoice* GetProjectTypeList() const { return m_typeList; }
    wxChoice* GetModuleList() const { return m_moduleList; }
    wxChoice* GetKindList() const { return m_kindList; }
    wxToolBar* GetToolBar() const { return m_toolBar; }
    CListDialog& GetTipList() { return m_tipList; }
    // The catalogue item of a tree control item and back; 0 and an invalid id for none.
    CCatalogueTree::Handle HandleOf(const wxTreeItemId& item) const;
    wxTreeItemId ItemOf(CCatalogueTree::Handle handle) const;
    CCatalogueTree::Handle GetSelectedHandle() const;

private:
    void MakeControls();
    void MakeToolBar();
    void Relayout();
    void FillTree();
    void AddTreeChildren(CCatalogueTree::Handle handle, const wxTreeItemId& parent);
    void FillProjectTypeList();
    void SelectFindText();
    void SelectTreeItem(CCatalogueTree::Handle handle);
    CLibCommandSubject DescribeSelection() const;
    void CloseTipList() { m_tipList.CloseList(); }

    void OnSize(wxSizeEvent& event);
    void OnTool(wxCommandEvent& event);
    void OnToolUpdate(wxUpdateUIEvent& event);
    void OnToolEnter(wxCommandEvent& event);
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnTreeActivated(wxTreeEvent& event);
    void OnTreeClick(wxMouseEvent& event);
    void OnTreeContextMenu(wxContextMenuEvent& event);
    void OnMenuCommand(wxCommandEvent& event);
    void OnMatchActivated(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnModuleTextChanged(wxCommandEvent& event);
    void UpdateModuleList();
    void OnModuleBoxKillFocus(wxFocusEvent& event);
    void OnModuleChosen(const WCHAR* text, std::uint64_t, std::uint64_t, std::uint64_t);
    void OnProjectTypeChosen(wxCommandEvent& event);
    void OnFilterChosen(wxCommandEvent& event);

    CLibManualCatalogue* m_catalogue = nullptr;
    ILibManualHost* m_host = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxStaticText* m_moduleLabel = nullptr;
    wxTextCtrl* m_moduleBox = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    std::vector<wxWindow*> m_findPage;
    wxChoice* m_typeList = nullptr;
    wxChoice* m_moduleList = nullptr;
    wxChoice* m_kindList = nullptr;
    wxTextCtrl* m_findBox = nullptr;
    CImageListBox* m_matchList = nullptr;
    CListDialog m_tipList{false};
    std::vector<wxTreeItemId> m_treeItems;  // by catalogue item - 1
    std::int64_t m_listedLibrary = -1;
    bool m_filling = false;  // the tree is being mirrored: selection changes show no help
    bool m_writing = false;  // the dialog writes the module search box itself
};
