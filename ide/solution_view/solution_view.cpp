// The solution view: building the tree's description from the model, rebuilds and idle refreshes
// through the tree-node binder, validity of items, selection of filters and the expansion state.
#include "ide/solution_view/solution_view.h"

#include "ide/solution_view/solution_object_set.h"

#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "base/mem.h"
#include "ide/shell/frame_menus.h"
#include "ide/shell/ide_messages.h"
#include "ide/shell/idle_pass.h"
#include "ide/solution/com_doc_list.h"
#include "ide/solution/global_setting.h"
#include "ide/solution/q_doc_file.h"
#include "ide/solution/q_project.h"
#include "ide/solution/q_solution.h"
#include "plugin_api/com_q_document.h"
#include "port/wide_crt.h"
#include "ui/tree_item_control.h"

namespace {

// The last class-list icon shown; records of higher icons are left out.
constexpr std::int32_t kLastClassIcon = 22;

// Class, global class and their non-public forms hold the members that follow them.
bool IsClassIcon(std::int32_t icon) { return icon == 0 || icon == 1 || icon == 11 || icon == 12; }

// The result points into the given path and lives as long as it does. "src\main.e" gives "main.e";
// a path without a backslash comes back whole.
const WCHAR* FileNameOf(const WCHAR* path) {
    const WCHAR* slash = wcsrchr(path, u'\\');
    return slash ? slash + 1 : path;
}

// The bound document of an entry, binding it first when none is bound. A document bound here is read
// at once, so the mark of its first load asks for no second rebuild.
CComQDocument* BoundDocument(CQDocFile& entry) {
    if (!entry.GetBoundDoc()) {
        entry.BindComDocument();
        if (entry.GetBoundDoc()) entry.GetBoundDoc()->ClearReloaded();
    }
    // Null when binding gave the entry no document; SerialOf turns that into 0.
    return entry.GetBoundDoc() ? entry.GetBoundDoc()->GetDocument() : nullptr;
}

// The sign carries the state the item is built for: serial 7 gives 7 when expanded and -7 when
// collapsed. 0 means no document, so one number tells BuildDocItem and RefreshItemInPass both
// things.
std::int64_t SerialOf(CComQDocument* document, bool expanded) {
    if (!document) return 0;
    const std::int64_t serial = document->GetDocSerial();
    return expanded ? serial : -serial;
}

}  // namespace

// A description of items: nodes with their data, which live as long as the description.
class CSolutionView::Description {
public:
    // For a rebuild this is the solution's own node; for the refresh of one item it is a bare
    // holder, and the item's node is its first child.
    CTreeItemNode root;

    // The node gets a pointer to a copy of data kept in this description, so callers may pass a
    // temporary, but the nodes must not be used after the description is gone.
    CTreeItemNode& Fill(CTreeItemNode& node, std::u16string text, int image, int selectedImage,
                        const CSolutionTreeItemData& data, bool bold = false) {
        node.look.text = std::move(text);
        node.look.image = image;
        node.look.selectedImage = selectedImage;
        node.look.bold = bold;
        node.look.data = &m_data.emplace_back(data);
        return node;
    }
    CTreeItemNode& Add(CTreeItemNode& parent, std::u16string text, int image, int selectedImage,
                       const CSolutionTreeItemData& data, bool bold = false) {
        return Fill(*parent.AddChild(), std::move(text), image, selectedImage, data, bold);
    }
    void AddPlaceholder(CTreeItemNode& parent) {
        Add(parent, std::u16string(), kImagePlaceholder, kImagePlaceholder, {kItemPlaceholder, 0, 0});
    }

private:
    // A deque, because adding at its end leaves the earlier elements where they are; the nodes
    // already filled point at them.
    std::deque<CSolutionTreeItemData> m_data;
};

// The pending rebuild starts as kRebuild, so the first idle pass fills the tree without a request.
// The tree is a child window of the pane and is destroyed with it, which is why the destructor has
// nothing to delete.
CSolutionView::CSolutionView(wxWindow* parent, CQSolution& solution, IIdleClock& clock)
    : wxPanel(parent, 133 /* the main frame's solution pane */),
      m_solution(solution),
      m_clock(clock),
      m_tree(new CSolutionTreeCtrl(this)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND);
    SetSizer(sizer);
    m_tree->ApplyColours();
    // Expanding and collapsing share one handler, which tells them apart by event type. The
    // finished changes below share another, which reads the new state from the tree.
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDING, &CSolutionView::OnItemExpanding, this);
    m_tree->Bind(wxEVT_TREE_ITEM_COLLAPSING, &CSolutionView::OnItemExpanding, this);
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDED, &CSolutionView::OnItemExpanded, this);
    m_tree->Bind(wxEVT_TREE_ITEM_COLLAPSED, &CSolutionView::OnItemExpanded, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CSolutionView::OnDoubleClick, this);
    m_tree->Bind(wxEVT_CONTEXT_MENU, &CSolutionView::OnContextMenu, this);
    m_tree->Bind(wxEVT_MENU, &CSolutionView::OnPopupCommand, this);
    m_tree->Bind(wxEVT_UPDATE_UI, &CSolutionView::OnPopupUpdate, this);
    m_tree->Bind(wxEVT_KEY_DOWN, &CSolutionView::OnTreeKeyDown, this);
    m_tree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CSolutionView::OnBeginLabelEdit, this);
    m_tree->Bind(wxEVT_TREE_END_LABEL_EDIT, &CSolutionView::OnEndLabelEdit, this);
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
        ForgetSelection();
        event.Skip();
    });
    m_tree->canBeginDrag = [this] { return m_host && BeginDragCopy(); };
    m_tree->drop = [this](const wxTreeItemId& target, bool copy) { DropAt(target, copy); };
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_tree->SetFocus(); });
}

CSolutionView::~CSolutionView() = default;

void CSolutionView::SetImageStrip(const wxBitmap& strip) {
    // A strip lower than one 16-pixel icon is ignored like an invalid one, and the tree's present
    // images stay.
    if (!strip.IsOk() || strip.GetHeight() < 16) return;
    wxImage image = strip.ConvertToImage();
    image.SetMaskColour(255, 0, 255);
    auto* images = new wxImageList(16, 16, true);
    // Each icon is made from its own part of the image: the toolkit's part of a bitmap keeps a buffer of
    // the whole strip's size.
    for (int x = 0; x + 16 <= image.GetWidth(); x += 16) images->Add(wxBitmap(image.GetSubImage(wxRect(x, 0, 16, 16))));
    // The tree takes ownership of the list, so it is not deleted here.
    m_tree->AssignImageList(images);
}

void CSolutionView::ApplyColours(const wxFont* font) {
    m_tree->ApplyColours();
    if (font && font->IsOk()) m_tree->SetFont(*font);
    m_tree->Refresh();
}

// An idle pass is asked for too: without input the toolkit would not start one.
void CSolutionView::RequestRebuild(int kind) {
    // The strongest request wins: after kRebuildFromScratch (3) a request for kRebuild (1) leaves
    // 3 pending, and one rebuild serves both.
    if (kind > m_pendingRebuild) m_pendingRebuild = kind;
    wxWakeUpIdle();
}

bool CSolutionView::IsSolutionOpen() const {
    return !IsEmptyText(m_solution.GetName()) && !IsEmptyText(m_solution.GetPath());
}

// Item data hold raw pointers that may outlive their objects, so this check comes before ObjectAs
// is used on stored data. During a pass the set made at its start answers; outside one each call
// builds a set of the whole solution, so loops over many items should run inside a pass.
bool CSolutionView::IsItemValid(const CSolutionTreeItemData* data) const {
    if (!data || !IsSolutionOpen()) return false;
    if (m_passObjects) return m_passObjects->IsValid(*data);
    return ObjectSet(m_solution.Root()).IsValid(*data);
}

// Describes a filter's children, folders and projects first, then documents. The existing item is
// read just for the expansion state of its children; an invalid one makes them all collapsed.
void CSolutionView::BuildChildItems(CQFilter& filter, CTreeItemNode& parent, const CQProject* active,
                                    const wxTreeItemId& existing, bool parentExpanded,
                                    Description& description) {
    // Existing children are indexed by object first, so finding each one's old item does not need
    // a search through all its siblings.
    std::unordered_map<std::uint64_t, wxTreeItemId> items;
    if (existing.IsOk()) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree->GetFirstChild(existing, cookie); child.IsOk();
             child = m_tree->GetNextChild(existing, cookie)) {
            const CSolutionTreeItemData* data = m_tree->GetData(child);
            // Class items and placeholders are left out, as their object is not a pointer to a
            // filter or an entry.
            if (data && data->kind <= kItemDocument) items.emplace(data->object, child);
        }
    }
    auto itemOf = [&](const void* object) {
        auto found = items.find(CSolutionTreeItemData::Word(object));
        return found == items.end() ? wxTreeItemId() : found->second;
    };
    for (std::int64_t i = 0; i < filter.GetChildCount(); ++i) {
        CQFilter& child = *filter.GetChildAt(i);
        const wxTreeItemId item = itemOf(&child);
        // A child counts as expanded just when its parent does too; below a collapsed parent
        // everything is described as collapsed, even if the tree remembers otherwise.
        BuildFilterItem(child, active, parentExpanded && item.IsOk() && m_tree->IsExpanded(item), parent,
                        item, description);
    }
    for (std::int64_t i = 0; i < filter.GetDocFileCount(); ++i) {
        CQDocFile& entry = *filter.GetDocFileAt(i);
        const wxTreeItemId item = itemOf(&entry);
        BuildDocItem(entry, parentExpanded && item.IsOk() && m_tree->IsExpanded(item), item, parent,
                     description);
    }
}

// Adds the node of one filter and decides how deep to describe it. Ordinary folders and projects
// get their children even when collapsed; a collapsed module folder gets a placeholder instead, or
// nothing when it is empty, so that no expand button is offered for it.
void CSolutionView::BuildFilterItem(CQFilter& filter, const CQProject* active, bool expanded,
                                    CTreeItemNode& parent, const wxTreeItemId& existing,
                                    Description& description) {
    std::uint32_t kind = kItemFolder;
    int image = kImageFolder, selectedImage = kImageFolderOpen;
    bool bold = false;
    if (filter.GetKind() == CQFilter::kKindProject) {
        kind = kItemProject;
        bold = &filter == active;
        image = selectedImage = bold ? kImageActiveProject : kImageProject;
    } else if (filter.IsModuleFolder() || filter.HasModuleFolderAncestor()) {
        // A plain folder inside a module folder takes the module images but keeps kind 2, so its
        // children are built at once and not on expansion.
        kind = filter.IsModuleFolder() ? kItemModuleFolder : kItemFolder;
        image = kImageModuleFolder;
        selectedImage = kImageModuleFolderOpen;
    }
    std::u16string label = filter.GetName();
    if (filter.IsInModuleFolder()) label = u"[" + label + u"]";
    CTreeItemNode& node = description.Add(parent, std::move(label), image, selectedImage,
                                          {kind, CSolutionTreeItemData::Word(&filter), 0}, bold);
    if (expanded || kind != kItemModuleFolder)
        BuildChildItems(filter, node, active, existing, expanded, description);
    else if (filter.GetChildCount() > 0 || filter.GetDocFileCount() > 0)
        description.AddPlaceholder(node);
}

// Adds the node of one document entry, binding its document if needed. Expanded, it lists the
// classes; collapsed, it gets a placeholder unless the document reports no named class. With no
// document it gets neither.
void CSolutionView::BuildDocItem(CQDocFile& entry, bool expanded, const wxTreeItemId& existing,
                                 CTreeItemNode& parent, Description& description) {
    const int image = !entry.IsProgramDocument()     ? kImageOtherFile
                      : entry.Settings().needCompile ? kImageCompiledDocument
                                                     : kImageExcludedDocument;
    CComQDocument* document = BoundDocument(entry);
    const std::int64_t serial = SerialOf(document, expanded);
    CTreeItemNode& node = description.Add(parent, FileNameOf(entry.GetPath()), image, image,
                                          {kItemDocument, CSolutionTreeItemData::Word(&entry), serial});
    // The tree's own copy is updated here because IsSameData ignores the serial. Otherwise
    // RefreshItemInPass would go on comparing with the old one and rebuild the item at each
    // refresh.
    if (existing.IsOk())
        if (CSolutionTreeItemData* stored = m_tree->GetData(existing)) stored->extra = serial;
    // A positive serial means both expanded and bound, so document is not null in this branch; the
    // same holds for the negative case below.
    if (serial > 0) {
        CMMem records;
        document->GetClassList(records, GetGlobalSetting().sortPrgElements);
        const auto* record = reinterpret_cast<const CQDocClassListRecord*>(records.GetData());
        // The list arrives as a block of bytes; the division counts whole records and drops an
        // incomplete tail.
        const std::int64_t count =
            records.GetSize() / static_cast<std::int64_t>(sizeof(CQDocClassListRecord));
        // Records come in a flat list, and their order gives the nesting. For icons 0, 5, 1, 5 the
        // first 5 goes under the item of icon 0 and the second under that of icon 1. Members that
        // come before any class go directly under the document.
        CTreeItemNode* holder = &node;
        for (std::int64_t i = 0; i < count; ++i, ++record) {
            if (record->iconIndex < 0 || record->iconIndex > kLastClassIcon) continue;
            const int icon = record->iconIndex;
            // Icon 5 becomes kind 10 and image 15; the highest icon, 22, becomes kind 27 and image
            // 32, the last of the strip.
            CTreeItemNode& classNode =
                description.Add(IsClassIcon(icon) ? node : *holder, record->name ? record->name : u"",
                                icon + kImageFirstClass, icon + kImageFirstClass,
                                {static_cast<std::uint32_t>(icon + kItemFirstClass),
                                 static_cast<std::uint64_t>(record->elementId), 0});
            if (IsClassIcon(icon)) holder = &classNode;
        }
    } else if (serial < 0 && !document->HasNoNamedClass()) {
        description.AddPlaceholder(node);
    }
}

// The tree is handed to the binder twice: through the control as the items to change, and as the
// policy that copies and compares their data.
void CSolutionView::SyncItem(const wxTreeItemId& item, CTreeItemNode& node, bool rebuildAll) {
    CWxTreeItemControl control(*m_tree);
    CTreeNodeBinder binder(control, m_tree);
    binder.rebuildAll = rebuildAll;
    binder.SyncItem(item.GetID(), &node);
}

// Describes the whole solution first and changes the tree afterwards, so the expansion state can
// still be read from the old items. Kinds 1 and 2 keep that state; kRebuildFromScratch drops the
// items and opens those whose filters are not marked collapsed.
void CSolutionView::RebuildTree(int kind) {
    // While this is set, the expansion handlers return at once, so changes made by the rebuild
    // itself neither start a refresh nor overwrite the stored collapsed flags.
    m_rebuilding = true;
    m_passObjects = std::make_unique<ObjectSet>(m_solution.Root());
    Description description;
    CSolutionTreeItemData rootData{kItemSolution, CSolutionTreeItemData::Word(&m_solution.Root()), 0};
    const bool open = IsSolutionOpen();
    const CQProject* active = open ? m_solution.GetActiveProject() : nullptr;
    // Without an open solution the description is a root with a message and no children.
    if (!open) {
        description.Fill(description.root, GetIdeMessageText(kMsgSolutionViewNoSolution), kImageSolution,
                         kImageSolution, rootData);
    } else {
        CWString caption;
        FormatIdeMessage(caption, kMsgSolutionViewCaption, m_solution.GetName(),
                         static_cast<int>(m_solution.Root().CountDescendants(CQFilter::kKindProject)));
        description.Fill(description.root, caption.GetText(), kImageSolution, kImageSolution, rootData);
        const wxTreeItemId root = m_tree->GetRootItem();
        const bool rootExpanded = kind != kRebuildFromScratch && root.IsOk() && m_tree->IsExpanded(root);
        // From scratch, an invalid item is passed in place of the root, so no old state is found
        // and module folders and documents are described as collapsed.
        BuildChildItems(m_solution.Root(), description.root, active,
                        kind == kRebuildFromScratch ? wxTreeItemId() : root, rootExpanded, description);
    }
    if (kind == kRebuildFromScratch) m_tree->RemoveAllItems();
    m_tree->Freeze();
    wxTreeItemId root = m_tree->GetRootItem();
    // The new root starts with a null data word, which CopyItemData accepts; the sync then gives
    // it its look and data.
    if (!root.IsOk()) root = m_tree->AddRoot(wxEmptyString, -1, -1, new CTreeDataWord(nullptr));
    SyncItem(root, description.root, false);
    // This has to follow the sync, since the active project's item may have been created by it.
    if (kind == kRebuildSelectActive && active) m_tree->SelectOnly(m_tree->FindItemByData(active));
    if (kind == kRebuildFromScratch && open) ExpandNonCollapsed(root);
    m_tree->Thaw();
    m_passObjects.reset();
    m_rebuilding = false;
    // The kept selection may name items that the rebuild deleted, so it is dropped.
    ForgetSelection();
}

// An invalid item, such as the first child of an empty folder, is not a placeholder.
bool CSolutionView::IsPlaceholder(const wxTreeItemId& item) const {
    const CSolutionTreeItemData* data = item.IsOk() ? m_tree->GetData(item) : nullptr;
    return data && data->kind == kItemPlaceholder;
}

// Runs a refresh as a pass of its own or inside one already running. The flag is put back to its
// former value and the object set is released just by the call that made it, so a nested call does
// not end the outer pass.
void CSolutionView::RefreshItem(const wxTreeItemId& item, bool expanded) {
    const bool wasRebuilding = m_rebuilding;
    const bool ownPass = !m_passObjects;
    if (ownPass) m_passObjects = std::make_unique<ObjectSet>(m_solution.Root());
    m_rebuilding = true;
    RefreshItemInPass(item, expanded);
    m_rebuilding = wasRebuilding;
    if (ownPass) m_passObjects.reset();
}

// Brings an item in line with its coming state, expanded or not, and descends to its children when
// it is neither a module folder to be rebuilt nor a valid document. The state is passed in because
// the tree still shows the old one while an expanding event is handled.
void CSolutionView::RefreshItemInPass(const wxTreeItemId& item, bool expanded) {
    if (!item.IsOk()) return;
    CSolutionTreeItemData* data = m_tree->GetData(item);
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = m_tree->GetFirstChild(item, cookie);
    // A module folder whose content does not match its state is built anew; otherwise its children
    // are refreshed like any folder's.
    if (data && data->kind == kItemModuleFolder && first.IsOk() && IsPlaceholder(first) == expanded &&
        IsItemValid(data)) {
        // Reached when a folder about to open still has its placeholder, or one about to close has
        // real children. The first gets its content, the second goes back to a placeholder.
        Description description;
        BuildFilterItem(*data->ObjectAs<CQFilter>(), m_solution.GetActiveProject(), expanded,
                        description.root, item, description);
        SyncItem(item, *description.root.children.front(), false);
        return;
    }
    if (data && data->kind == kItemDocument && IsItemValid(data)) {
        CQDocFile& entry = *data->ObjectAs<CQDocFile>();
        CComQDocument* document = BoundDocument(entry);
        CQuarrComDoc* bound = entry.GetBoundDoc();
        // The mark is read before it is cleared, so each reload leads to one rebuild of the class
        // list.
        const bool reloaded = bound && bound->IsReloaded();
        if (bound) bound->ClearReloaded();
        // An item about to open with just a placeholder, or one whose document was reloaded, is
        // rebuilt whatever its serial says.
        if (!(expanded && IsPlaceholder(first)) && !reloaded) {
            const std::int64_t serial = SerialOf(document, expanded);
            // Nothing to do when the serial is unchanged, or when an item built expanded is now
            // collapsed: stored 7 against -7 keeps the class list for the next opening. Stored -7
            // against 7 goes on, as the list was not built yet.
            if (serial == data->extra || (data->extra > 0 && data->extra == -serial)) return;
        }
        Description description;
        BuildDocItem(entry, expanded, item, description.root, description);
        SyncItem(item, *description.root.children.front(), document && document->GetDocKind() == 1);
        return;
    }
    // The children are walked with the cookie: the toolkit finds a next sibling by a search of the
    // parent's children, which would make a folder of many documents quadratic. A child's refresh
    // changes only what lies below it, so the walk stays valid.
    for (wxTreeItemId child = first; child.IsOk(); child = m_tree->GetNextChild(item, cookie))
        RefreshItemInPass(child, expanded && m_tree->IsExpanded(child));
}

// A pending rebuild takes the place of the timed refresh in this pass, since it brings the whole
// tree up to date.
void CSolutionView::OnIdleRefresh() {
    if (m_pendingRebuild != kRebuildNone) {
        const int kind = m_pendingRebuild;
        // Cleared before the rebuild runs, so a request made during it stays pending for the next
        // idle pass.
        m_pendingRebuild = kRebuildNone;
        RebuildTree(kind);
        return;
    }
    if (refreshInterval == 0) return;
    const std::uint64_t now = m_clock.GetTickCount64();
    if (now < m_nextRefresh) return;
    // Counted from now and not from the last due time: after a long pause one refresh runs, and
    // the missed ones are not made up. At 5000 with an interval of 1000 the next is due at 6000.
    m_nextRefresh = now + refreshInterval;
    const wxTreeItemId root = m_tree->GetRootItem();
    if (root.IsOk()) RefreshItem(root, m_tree->IsExpanded(root));
}

// False means the tree shows no item for the filter, for instance because a rebuild is still
// pending. The filter itself is read just when activation is asked for and its item was found.
bool CSolutionView::SelectFilter(CQFilter* filter, bool activate) {
    const wxTreeItemId item = m_tree->FindItemByData(filter);
    if (!item.IsOk()) return false;
    m_tree->SelectOnly(item);
    if (activate && filter->GetKind() == CQFilter::kKindProject &&
        m_solution.SetActiveProject(static_cast<CQProject*>(filter))) {
        m_solution.SetModified(true);
        // The bold text and the image of the active project are set when the tree is described, so
        // they change at the next idle pass.
        RequestRebuild(kRebuild);
    }
    return true;
}

// Opens items from the top down and uses their filters without a validity check, so it needs a
// tree that matches the solution. In a rebuild the expanding handler is silent, so a module folder
// opened here keeps its placeholder until a later refresh replaces it.
void CSolutionView::ExpandNonCollapsed(const wxTreeItemId& item) {
    const CSolutionTreeItemData* data = m_tree->GetData(item);
    if (data && data->kind <= kItemModuleFolder && !data->ObjectAs<CQFilter>()->IsCollapsed())
        m_tree->Expand(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie))
        ExpandNonCollapsed(child);
}

// Reads the state from the tree, so it must run after the item has changed. Documents and class
// items have no such flag, and an item whose filter is gone is skipped.
void CSolutionView::StoreCollapsedFlag(const wxTreeItemId& item) {
    const CSolutionTreeItemData* data = m_tree->GetData(item);
    if (!data || data->kind > kItemModuleFolder || !IsItemValid(data)) return;
    data->ObjectAs<CQFilter>()->SetCollapsed(!m_tree->IsExpanded(item));
}

// Outside a rebuild the item must be valid, its children are refreshed before it opens, and the
// new state is stored in its filter. Inside a rebuild these steps are left out and just the tree
// changes.
void CSolutionView::ExpandItem(const wxTreeItemId& item, int action) {
    if (!item.IsOk()) return;
    const bool expand = action == kExpand || (action == kToggle && !m_tree->IsExpanded(item));
    if (!m_rebuilding) {
        if (!IsItemValid(m_tree->GetData(item))) return;
        wxTreeItemIdValue cookie;
        if (expand && m_tree->GetFirstChild(item, cookie).IsOk()) RefreshItem(item, true);
    }
    if (expand)
        m_tree->Expand(item);
    else
        m_tree->Collapse(item);
    if (!m_rebuilding) StoreCollapsedFlag(item);
}

// Empty when no solution is open, even though the root with its message may be selected. A
// selected root stands for everything below it, so the other selected items are then not listed.
std::vector<wxTreeItemId> CSolutionView::CollectSelection() {
    std::vector<wxTreeItemId> items;
    const wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk() || !IsSolutionOpen()) return items;
    if (m_tree->IsSelected(root)) return {root};
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(root, cookie); child.IsOk();
         child = m_tree->GetNextChild(root, cookie))
        m_tree->CollectSelectedItems(child, items, true);
    return items;
}

// The children are made to match the coming state before the tree shows it; the change is never
// refused.
void CSolutionView::OnItemExpanding(wxTreeEvent& event) {
    if (m_rebuilding) return;
    // The event type gives the coming state; the tree itself still reports the old one here.
    RefreshItem(event.GetItem(), event.GetEventType() == wxEVT_TREE_ITEM_EXPANDING);
}

void CSolutionView::OnItemExpanded(wxTreeEvent& event) {
    if (!m_rebuilding) StoreCollapsedFlag(event.GetItem());
}

// Documents and class items open (with the pane's commands); other items toggle. The tree does not
// toggle by itself.
void CSolutionView::OnDoubleClick(wxTreeEvent&) {
    const std::vector<wxTreeItemId> selection = CollectSelection();
    // With several items selected a double click does nothing.
    if (selection.size() != 1) return;
    const CSolutionTreeItemData* data = m_tree->GetData(selection[0]);
    // This also rejects null data, so the kind can be read below.
    if (!IsItemValid(data)) return;
    if (data->kind >= kItemDocument)
        OpenItem(selection[0]);
    else
        ExpandItem(selection[0], kToggle);
}

// Finds the document item and the project around it, then hands them to the opener. Without an
// opener, or for kinds 27 and 28, nothing happens.
void CSolutionView::OpenItem(const wxTreeItemId& item) {
    const CSolutionTreeItemData* data = m_tree->GetData(item);
    if (!m_openDocument || !data || data->kind >= kItemLastClass) return;
    std::int64_t elementId = 0;
    wxTreeItemId documentItem = item;
    if (data->kind != kItemDocument) {
        elementId = static_cast<std::int64_t>(data->object);
        // A class item with element id 0 names nothing to show in the document, so it does not
        // open.
        if (elementId == 0) return;
        // A member may stand under a class that stands under the document, so the climb can take
        // more than one step. If it passes the root, the invalid item gives null data and the
        // check below ends the call.
        while (documentItem.IsOk() && m_tree->GetData(documentItem) &&
               m_tree->GetData(documentItem)->kind != kItemDocument)
            documentItem = m_tree->GetItemParent(documentItem);
    }
    const CSolutionTreeItemData* documentData = documentItem.IsOk() ? m_tree->GetData(documentItem) : nullptr;
    if (!IsItemValid(documentData)) return;
    auto* entry = documentData->ObjectAs<CQDocFile>();
    // The nearest project above the entry is wanted; for a document outside any project the loop
    // ends with null, and the opener gets a null project.
    CQFilter* holder = entry->GetOwner();
    while (holder && holder->GetKind() != CQFilter::kKindProject) holder = holder->GetParent();
    m_openDocument(entry->GetPath(), static_cast<CQProject*>(holder), elementId);
}

void CSolutionView::OnContextMenu(wxContextMenuEvent& event) {
    if (event.GetEventObject() != m_tree) {
        event.Skip();
        return;
    }
    m_tree->SetFocus();
    const wxPoint screen = event.GetPosition();
    // The toolkit gives this position when the menu was asked for from the keyboard; no menu is
    // shown then.
    if (screen == wxDefaultPosition) return;
    const wxPoint point = m_tree->ScreenToClient(screen);
    const wxTreeItemId item = m_tree->HitTest(point);
    if (!item.IsOk()) return;
    // A click on an item already selected keeps the whole selection, so a command can run over
    // several items; a click elsewhere selects that item alone.
    if (!m_tree->IsSelected(item)) m_tree->SelectOnly(item);
    const std::vector<CMenuItem> menu = LoadIdeMenu(kMenuSolution);
    std::unique_ptr<wxMenu> popup(MakeWxMenu(menu.front().items));
    ShowContextMenu(*popup, point);
}

// The menu pops up from the tree, so the point is in the tree's coordinates and the menu's events
// reach the handlers bound to the tree in the constructor. The caller owns the menu and frees it
// afterwards.
void CSolutionView::ShowContextMenu(wxMenu& menu, const wxPoint& treePoint) {
    m_tree->PopupMenu(&menu, treePoint);
}
