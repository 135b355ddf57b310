// CSolutionView: the pane that shows the open solution as a tree: the solution, its folders, projects
// and document entries, and under each program document the classes of its class list. The tree is
// rebuilt on request (at the next idle pass) and refreshed on idle once a second; module folders and
// class lists are read when their items expand. It also answers the tree's expansion and double-click
// notifications and shows the solution's context menu.
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/tree_node_binder.h"
#include "ide/solution_view/solution_tree_ctrl.h"

class CQDocFile;
class CQFilter;
class CQProject;
class CQSolution;
class IIdleClock;
class wxMenu;

class CSolutionView : public wxPanel {
public:
    enum RebuildKind : int {
        kRebuildNone = 0,
        kRebuild = 1,
        kRebuildSelectActive = 2,
        kRebuildFromScratch = 3
    };
    enum ExpandAction : int { kCollapse = 1, kExpand = 2, kToggle = 3 };

    // solution: the IDE's solution, open or not; clock: the idle pass's millisecond clock.
    // The tree's item data live in its pool and go with it.
    CSolutionView(wxWindow* parent, CQSolution& solution, IIdleClock& clock);
    ~CSolutionView() override;

    CSolutionTreeCtrl& GetTree() { return *m_tree; }
    // The solution strip (33 images of 16 by 16, magenta transparent); an invalid bitmap keeps none.
    void SetImageStrip(const wxBitmap& strip);
    // The IDE's colours, and the font when one is given.
    void ApplyColours(const wxFont* font);

    // A request of the shell: the pending rebuild becomes at least kind; the next idle pass does it.
    void RequestRebuild(int kind);
    int GetPendingRebuild() const { return m_pendingRebuild; }
    // Set while a rebuild or refresh changes the tree.
    bool IsRebuilding() const { return m_rebuilding; }
    // 0 switches the timed refresh off.
    std::uint64_t refreshInterval = 1000;
    // Set to 2 by a drop that moves.
    int pasteMode = 0;

    void RebuildTree(int kind);
    // Called after each idle pass: a pending rebuild, else the timed refresh.
    void OnIdleRefresh();
    void RefreshItem(const wxTreeItemId& item, bool expanded);
    bool IsItemValid(const CSolutionTreeItemData* data) const;
    bool SelectFilter(CQFilter* filter, bool activate);
    void ExpandNonCollapsed(const wxTreeItemId& item);
    // Expands, collapses or toggles an item, building its children first when it opens.
    void ExpandItem(const wxTreeItemId& item, int action);
    // How a document item opens: the entry's path, the project that holds it and the element to show
    // (0: none); the opener reports its own failures.
    using DocumentOpener = std::function<void(const WCHAR* path, CQProject* project, std::int64_t elementId)>;
    void SetDocumentOpener(DocumentOpener opener) { m_openDocument = std::move(opener); }
    // Opens the document of an item of kind 4, or shows the element of a class item in its document.
    void OpenItem(const wxTreeItemId& item);
    // The root alone when it is selected; otherwise the topmost selected items under the root's
    // children.
    std::vector<wxTreeItemId> CollectSelection();

protected:
    // Shows the pane's context menu at a point of the tree.
    virtual void ShowContextMenu(wxMenu& menu, const wxPoint& treePoint);

private:
    class Description;
    // The set of the open solution's filters and entries, for validity checks over a whole pass.
    class ObjectSet;

    bool IsSolutionOpen() const;
    void BuildChildItems(CQFilter& filter, CTreeItemNode& parent, const CQProject* active,
                         const wxTreeItemId& existing, bool parentExpanded, Description& description);
    void BuildFilterItem(CQFilter& filter, const CQProject* active, bool expanded, CTreeItemNode& parent,
                         const wxTreeItemId& existing, Description& description);
    void BuildDocItem(CQDocFile& entry, bool expanded, const wxTreeItemId& existing, CTreeItemNode& parent,
                      Description& description);
    void SyncItem(const wxTreeItemId& item, CTreeItemNode& node, bool rebuildAll);
    void RefreshItemInPass(const wxTreeItemId& item, bool expanded);
    bool IsPlaceholder(const wxTreeItemId& item) const;
    void StoreCollapsedFlag(const wxTreeItemId& item);

    void OnItemExpanding(wxTreeEvent& event);
    void OnItemExpanded(wxTreeEvent& event);
    void OnDoubleClick(wxTreeEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    CQSolution& m_solution;
    IIdleClock& m_clock;
    CSolutionTreeCtrl* m_tree;
    std::uint64_t m_nextRefresh = 0;
    int m_pendingRebuild = kRebuild;
    bool m_rebuilding = false;
    // The objects of the solution while a pass runs; null outside one.
    std::unique_ptr<ObjectSet> m_passObjects;
    DocumentOpener m_openDocument;
};
