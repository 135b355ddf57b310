// CPrgStructViewDialog: the program-structure viewer, a modal dialog over one project's documents: on
// the left the tree of packages, category folders, classes and members (content tab) or the name
// search (search tab), on the right the page of the chosen item (CPrgItemViewWnd) with back and forward
// through its history, and "跳往(&G)" to the element in the editor. Its tree state and page carry over
// to the next viewer of the run; one viewer at a time.
#pragma once

#include <wx/cursor.h>
#include <wx/icon.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ide/docs/page_history.h"
#include "ide/docs/structure_viewer/prg_struct_pages.h"
#include "ide/docs/structure_viewer/prg_struct_tree.h"
#include "ide/docs/structure_viewer/prg_struct_view_state.h"
#include "ui/base_dialog.h"
#include "ui/html_view_wnd.h"
#include "ui/track_bar.h"

class CImageListBox;
class CMColorEdit;
class CPrgStructViewDialog;
class CQDGlobalSetting;
class CQFilter;
class IDpiScaleHost;
class wxButton;
class wxImageList;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

// What the viewer asks of the IDE besides its model's needs.
class IPrgStructViewHost : public IPrgStructHost {
public:
    // Opens the document with the key in the editor, in the project's context, and shows the element;
    // false when it cannot.
    virtual bool GotoComDocument(CQFilter* project, std::int64_t docKey, std::int64_t elementId) = 0;
    virtual void OpenHelpManual() = 0;
    virtual void ShowErrorText(const WCHAR* text) = 0;
    // Opens an address that is no document link; false when refused.
    virtual bool OpenUrl(const WCHAR* link) = 0;
    // The shared off-screen surface, or null.
    virtual wxDC* GetScratchDC(std::int32_t width, std::int32_t height) = 0;
    virtual IDpiScaleHost* GetScaleHost() = 0;
    virtual const CQDGlobalSetting& GetOptions() = 0;
    // The documentation folder (the help pages' images are below it).
    virtual const WCHAR* GetDocFolder() = 0;
    // The tree's image list as the model fills it, and the list itself.
    virtual ICatalogueImages& GetTreeImages() = 0;
    virtual wxImageList* GetTreeImageList() = 0;
    // Icon 398 and cursor 2015; not ok when they cannot be loaded.
    virtual wxIcon GetViewerIcon() = 0;
    virtual wxCursor GetDividerCursor() = 0;

protected:
    ~IPrgStructViewHost() = default;
};

// One visited page: its target and the vertical scroll position it had when it was left.
struct CPrgStructHistoryEntry {
    CDocLinkTarget target;
    std::int64_t scrollPosition = 0;
};

// The detail view: links go to the dialog first, the hovered link to the status edit.
class CPrgItemViewWnd : public CHTMLViewWnd {
public:
    CPrgItemViewWnd(CPrgStructViewDialog& dialog, IPrgStructViewHost& host)
        : m_dialog(dialog), m_host(host) {}

    bool OnLinkClicked(const WCHAR* target) override;
    void ShowHoverText(const WCHAR* text) override;

protected:
    wxDC* GetPaintBuffer(std::int32_t width, std::int32_t height) override;

private:
    CPrgStructViewDialog& m_dialog;
    IPrgStructViewHost& m_host;
};

class CPrgStructViewDialog : public CMBaseDialog, public ITrackBarNotify {
public:
    // Control ids of the dialog.
    enum : int {
        kIdStatusEdit = 2112,
        kIdForward = 2103,
        kIdBack = 2104,
        kIdTree = 2113,
        kIdResultList = 2114,
        kIdSearchEdit = 2115,
        kIdSearchLabel = 2116,
        kIdContentTab = 2118,
        kIdSearchTab = 2119,
        kIdDivider = 32855,
    };

    // documents: the project's program documents (the caller keeps its reference until the dialog is
    // gone); project: the project node, or null for a document outside any project.
    CPrgStructViewDialog(IPrgStructViewHost& host, CProjectInstanceInfoSimpleImpl& documents,
                         CQFilter* project, const WCHAR* title);
    ~CPrgStructViewDialog() override;

    // A viewer exists in this process.
    static bool IsOpen();

    // Creates the window and its controls and initialises them (the dialog's initialisation).
    bool Create(wxWindow* owner);
    void EndModal(int code) override;

    bool ShowItem(const CDocLinkTarget& target, std::int64_t scrollPosition, std::int64_t historyIndex);
    bool ShowSelectedItem();
    bool HandleLink(const WCHAR* text);
    bool GoToHistory(std::int64_t index);
    void Search();
    void ShowSearchTab(bool search, bool force);
    void OnOK();
    void Relayout();
    void SetLeftPanelWidth(std::int32_t width);
    void OnTrackBarMoved(bool vertical, int oldPosition, int newPosition, std::int64_t userValue) override;
    // Saves the view state and the settings (the dialog's closing); once.
    void SaveOnClose();

    // Access for the opener and the tests.
    const CPrgStructTree& Model() const { return m_model; }
    const CPageHistory<CPrgStructHistoryEntry>& History() const { return m_history; }
    wxTreeCtrl* GetTree() const { return m_tree; }
    CImageListBox* GetResultList() const { return m_results; }
    wxTextCtrl* GetSearchEdit() const { return m_searchEdit; }
    CPrgItemViewWnd* GetDetailView() const { return m_detail; }
    CMColorEdit* GetStatusEdit() const { return m_status; }
    CTrackBar* GetDivider() const { return m_divider; }
    wxButton* GetBackButton() const { return m_back; }
    wxButton* GetForwardButton() const { return m_forward; }
    wxButton* GetGotoButton() const { return m_goto; }
    bool IsSearchTabShown() const;
    std::int32_t GetLeftPanelWidth() const { return m_leftPanelWidth; }
    // The control's item of a model item, and back.
    wxTreeItemId TreeItemOf(CPrgStructTree::Handle item) const;
    CPrgStructTree::Handle ModelItemOf(const wxTreeItemId& item) const;
    // Opens the selected entry of the result list.
    void OpenSelectedResult();

private:
    void CreateControls();
    void BuildTree();
    static constexpr std::size_t kAppend = std::size_t(-1);
    // The model item and its children below parent in the control: at the index at, or last.
    void MirrorTree(CPrgStructTree::Handle item, const wxTreeItemId& parent, std::size_t at = kAppend);
    // Mirrors the children the model inserted below items the control shows without children.
    void MirrorInsertedChildren();
    void RestoreViewState(const CPrgStructViewState& state);
    void SaveViewState(CPrgStructViewState& state);
    void UpdateButtons();
    bool RunGoto(std::int64_t docKey, std::int64_t elementId);
    void SelectTreeItem(CPrgStructTree::Handle item, bool showPage);
    void MakeFirstVisible(CPrgStructTree::Handle item);
    std::int32_t Scaled(double value) const;
    double Scale() const;

    void OnTreeSelChanged(wxTreeEvent& event);
    void OnTreeActivated(wxTreeEvent& event);
    void OnTreeExpanding(wxTreeEvent& event);
    void OnTreeLeftUp(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnTabButton(wxCommandEvent& event);

    IPrgStructViewHost& m_host;
    CProjectInstanceInfoSimpleImpl& m_documents;
    CQFilter* m_project;
    CWString m_title;
    bool m_initialising = false;
    bool m_saved = false;

    wxTreeCtrl* m_tree = nullptr;
    wxStaticText* m_searchLabel = nullptr;
    wxTextCtrl* m_searchEdit = nullptr;
    CImageListBox* m_results = nullptr;
    wxToggleButton* m_contentTab = nullptr;
    wxToggleButton* m_searchTab = nullptr;
    CPrgItemViewWnd* m_detail = nullptr;
    CMColorEdit* m_status = nullptr;
    CTrackBar* m_divider = nullptr;
    wxButton* m_back = nullptr;
    wxButton* m_forward = nullptr;
    wxButton* m_goto = nullptr;
    wxButton* m_close = nullptr;

    CPageHistory<CPrgStructHistoryEntry> m_history;
    CPrgStructTree m_model;
    CPrgStructPages m_pages;
    std::vector<CPrgStructSearchMatch> m_matches;
    std::vector<wxTreeItemId> m_treeItems;  // by model item
    std::int32_t m_leftPanelWidth = 0;
};
