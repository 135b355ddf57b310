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
#include "ide/solution_view/solution_pane_host.h"
#include "ide/solution_view/solution_tree_ctrl.h"

struct CCommandState;
class CComQDocument;
class CMMem;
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

    // ---- the pane's commands (pane_commands.cpp, pane_editing.cpp, pane_clipboard.cpp) ----
    using Selection = std::vector<wxTreeItemId>;
    void SetPaneHost(ISolutionPaneHost* host) { m_host = host; }
    // A command of the pane's table runs over the selection (state null) or reports its state; false
    // for an id outside the table. Without an open solution or a selection it is disabled.
    bool RunCommand(int id, CCommandState* state);
    // A key of the pane's key table runs its command; while a label is edited only Enter (commit) and
    // Escape (discard) are taken.
    bool OnKeyCommand(int code);
    // The main window's key hook: keys while the tree or its label edit has the focus.
    bool PreTranslateKey(int code);
    bool HasTreeFocus() const;
    bool IsEditingLabel() const;
    // The selection changed or the tree was rebuilt: the next state query collects it again.
    void ForgetSelection();

    // The pane's own clipboard: 0 empty, 1 copy, 2 move.
    enum ClipboardMode : int { kClipEmpty = 0, kClipCopy = 1, kClipMove = 2 };
    // Puts the objects of the valid items of kinds 1-4 on the clipboard; false when there are none.
    bool PutOnClipboard(int mode, const Selection& items, bool testOnly);
    int GetClipboardMode() const { return m_clipMode; }
    const std::vector<void*>& GetClipboardObjects() const { return m_clipObjects; }
    // Pastes the clipboard's objects at the item (moving them in move mode).
    void PasteAt(const wxTreeItemId& target);
    // The tree's drag: the selection goes on the clipboard to copy; a drop without copy moves it.
    bool BeginDragCopy();
    void DropAt(const wxTreeItemId& target, bool copy);

    // The key table, for the application's accelerators: {hot-key code, command}.
    struct KeyRow {
        int code;
        int command;
    };
    static const std::vector<KeyRow>& KeyTable();
    // Appends the key table to the application's accelerator entries (a CMMem of CAccelEntry); a key
    // whose command or key is bound already keeps its first binding.
    static void AddAcceleratorsTo(CMMem& list);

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
    void OnPopupCommand(wxCommandEvent& event);
    void OnPopupUpdate(wxUpdateUIEvent& event);
    void OnTreeKeyDown(wxKeyEvent& event);

    // Command handlers: id, state (null to run) and the handed-over selection.
    using CommandHandler = void (CSolutionView::*)(int id, CCommandState* state, const Selection& items);
    struct CommandRow {
        int id;
        CommandHandler handler;
    };
    static const std::vector<CommandRow>& CommandTable();
    const Selection& CachedSelection();
    // Whether the item shows an object of the open solution (kept with the selection).
    bool IsItemUsable(const wxTreeItemId& item);
    // The data of the only item when exactly one valid item is selected, else null.
    const CSolutionTreeItemData* SingleValid(const Selection& items);
    // The guard of every command that changes the solution: true (disabled, or the status text on
    // running) while editing is forbidden, a build runs or a program is run or debugged.
    bool RefuseEditing(CCommandState* state);
    void MarkSolutionModified();
    // Kinds 0-3: the filter; kind 4: the entry's folder; else null.
    static CQFilter* FilterOf(const CSolutionTreeItemData& data);
    // Upwards from the item to a document item (its entry) or a project/folder item: the project at or
    // above it.
    CQProject* FindItemProject(const wxTreeItemId& item, CQDocFile** entry);
    // Rebuilds now (a pending rebuild included), and selects the object's item alone.
    void RebuildNow();
    void RebuildAndSelect(const void* object);

    // pane_commands.cpp
    void OnOpen(int id, CCommandState* state, const Selection& items);
    void OnOpenFolder(int id, CCommandState* state, const Selection& items);
    void OnProperties(int id, CCommandState* state, const Selection& items);
    void OnProgramStructure(int id, CCommandState* state, const Selection& items);
    void OnSetActiveProject(int id, CCommandState* state, const Selection& items);
    void OnBuildSelected(int id, CCommandState* state, const Selection& items);
    void OnDebugRun(int id, CCommandState* state, const Selection& items);
    void OnConfigureModules(int id, CCommandState* state, const Selection& items);
    void OnReloadModule(int id, CCommandState* state, const Selection& items);
    void OnDocumentService(int id, CCommandState* state, const Selection& items);
    std::vector<CQProject*> CollectProjectsToBuild(const Selection& items);
    // The program documents of the selection, each once (bound on demand).
    std::vector<CQDocFile*> CollectDocuments(int id, const Selection& items);
    // pane_editing.cpp
    void OnAddDocument(int id, CCommandState* state, const Selection& items);
    void OnNewFolder(int id, CCommandState* state, const Selection& items);
    void OnAddProject(int id, CCommandState* state, const Selection& items);
    void OnRename(int id, CCommandState* state, const Selection& items);
    void OnDelete(int id, CCommandState* state, const Selection& items);
    void AddExistingProject(CQFilter& parent);
    // pane_existing_files.cpp
    void AddExistingFiles(CQFilter& filter);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    bool RenameDocument(CQDocFile& entry, const WCHAR* text);
    bool RenameFilter(CQFilter& filter, const WCHAR* text);
    // pane_clipboard.cpp
    void OnCutCopy(int id, CCommandState* state, const Selection& items);
    void OnPaste(int id, CCommandState* state, const Selection& items);
    void OnMove(int id, CCommandState* state, const Selection& items);
    void OnSort(int id, CCommandState* state, const Selection& items);
    const void* PasteFilter(CQFilter& object, CQFilter& target, bool move, CWString& errors);
    const void* PasteDocument(CQDocFile& entry, CQFilter& target, bool move, CWString& errors);

    CQSolution& m_solution;
    IIdleClock& m_clock;
    CSolutionTreeCtrl* m_tree;
    std::uint64_t m_nextRefresh = 0;
    int m_pendingRebuild = kRebuild;
    bool m_rebuilding = false;
    // The objects of the solution while a pass runs; null outside one.
    std::unique_ptr<ObjectSet> m_passObjects;
    DocumentOpener m_openDocument;
    ISolutionPaneHost* m_host = nullptr;
    bool m_selectionKnown = false;
    Selection m_selection;
    // Whether the items of the kept selection show objects of the solution, by item id: one check
    // serves a whole update.
    std::unordered_map<void*, bool> m_checkedItems;
    int m_clipMode = kClipEmpty;
    std::vector<void*> m_clipObjects;
    // The folders remembered by the existing-project and the existing-documents commands.
    CWString m_projectFolder;
    CWString m_documentFolder;
};
