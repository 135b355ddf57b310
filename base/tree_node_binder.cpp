// Merging a node model into a tree control: the item update, matching children through a per-parent
// index, inserting what is missing, deleting what vanished and finding replacements for the first
// visible item and the caret.
#include "base/tree_node_binder.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// Item texts are kept to this many units.
constexpr std::size_t kMaxItemText = 511;

// The result points into text, so text must outlive it. Updates and inserts both cap, so a long
// text compares equal to the shortened one its item holds.
std::u16string_view CappedText(const std::u16string& text) {
    return std::u16string_view(text).substr(0, kMaxItemText);
}

}  // namespace

// The child nodes of one parent by match key, each key's nodes in display order; a cursor per key
// passes over nodes already bound, so matching a whole folder stays linear.
class CTreeNodeBinder::ChildIndex {
public:
    ChildIndex(CTreeNodeBinder& binder, CTreeItemNode& parent) : m_parent(parent) {
        m_lists.reserve(parent.children.size());
        // Going through the children in order keeps each list ascending, which Find relies on to
        // return the first free node.
        for (std::size_t i = 0; i < parent.children.size(); ++i)
            m_lists[binder.MatchKey(parent.children[i]->look.data)].indexes.push_back(i);
    }

    // The index of the first node without an item that stands for data; -1 for none.
    std::int64_t Find(CTreeNodeBinder& binder, void* data) {
        auto found = m_lists.find(binder.MatchKey(data));
        if (found == m_lists.end()) return -1;
        List& list = found->second;
        // The cursor only moves forward, because a bound node is not freed again while its
        // parent's children are matched.
        while (list.first < list.indexes.size() && m_parent.children[list.indexes[list.first]]->item)
            ++list.first;
        // Nodes behind the cursor may be bound too, when several items share a key. With the
        // indexes 2, 5 and 7 and node 2 bound, the cursor rests on 5; if only 7 is the same item,
        // 7 is returned and the cursor stays.
        for (std::size_t i = list.first; i < list.indexes.size(); ++i) {
            const CTreeItemNode& node = *m_parent.children[list.indexes[i]];
            if (!node.item && binder.IsSameItem(data, node.look.data))
                return static_cast<std::int64_t>(list.indexes[i]);
        }
        return -1;
    }

private:
    struct List {
        std::vector<std::size_t> indexes;
        std::size_t first = 0;
    };
    // The lists hold positions in this parent's children, so the children must not be added,
    // removed or reordered while the index is in use.
    CTreeItemNode& m_parent;
    std::unordered_map<std::uint64_t, List> m_lists;
};

// The key only narrows the search and IsSameItem decides, so a callback must give equal keys to
// data it calls the same. Without a callback the pointer itself is the key.
std::uint64_t CTreeNodeBinder::MatchKey(void* data) {
    if (!data) return 0;
    return m_callback ? m_callback->GetMatchKey(data) : reinterpret_cast<std::uintptr_t>(data);
}

// Equal pointers match without asking the callback, two nulls included; the callback only gets two
// non-null pointers.
bool CTreeNodeBinder::IsSameItem(void* itemData, void* nodeData) {
    if (itemData == nodeData) return true;
    return m_callback && itemData && nodeData && m_callback->IsSameItem(itemData, nodeData);
}

// Only the parts that differ are sent to the tree, so an item that is up to date costs no SetItem
// and leaves changed as it was.
void CTreeNodeBinder::UpdateItem(TreeItemHandle item, const CTreeItemNode& node) {
    CTreeItemLook current;
    m_tree.GetItem(item, current);
    CTreeItemLook update;
    unsigned parts = 0;
    const std::u16string_view text = CappedText(node.look.text);
    if (current.text != text) {
        update.text = text;
        parts |= ITreeItemControl::kText;
    }
    if (current.image != node.look.image) {
        update.image = node.look.image;
        parts |= ITreeItemControl::kImage;
    }
    if (current.selectedImage != node.look.selectedImage) {
        update.selectedImage = node.look.selectedImage;
        parts |= ITreeItemControl::kSelectedImage;
    }
    if (current.bold != node.look.bold) {
        update.bold = node.look.bold;
        parts |= ITreeItemControl::kBold;
    }
    void* nodeData = node.look.data;
    // Different pointers may still hold the same data by the callback's judgement; the item then
    // keeps its own.
    if (current.data != nodeData &&
        !(current.data && nodeData && m_callback && m_callback->IsSameData(current.data, nodeData))) {
        // The callback gets the item's old data along with the new, and what it returns becomes
        // the item's data.
        update.data = m_callback ? m_callback->CopyItemData(current.data, nodeData) : nodeData;
        parts |= ITreeItemControl::kData;
    }
    if (!parts) return;
    m_tree.SetItem(item, update, parts);
    changed = true;
}

// Items are only recorded here and stay in the tree until ReleaseDiscarded, so MatchChildren can
// still step to the next sibling and FindReplacement can still see where they stood.
void CTreeNodeBinder::Discard(TreeItemHandle item) {
    changed = true;
    m_discarded.push_back({item, false});
    // Each entry is the first child of some item, and the inner loop follows its siblings. A null
    // from an item without children ends that loop at once.
    std::vector<TreeItemHandle> pending{m_tree.GetFirstChild(item)};
    while (!pending.empty()) {
        TreeItemHandle child = pending.back();
        pending.pop_back();
        for (; child; child = m_tree.GetNextSibling(child)) {
            m_discarded.push_back({child, true});
            if (TreeItemHandle first = m_tree.GetFirstChild(child)) pending.push_back(first);
        }
    }
}

void CTreeNodeBinder::MatchChildren(TreeItemHandle item, CTreeItemNode& node) {
    TreeItemHandle child = m_tree.GetFirstChild(item);
    if (!child) return;
    std::unique_ptr<ChildIndex> index;
    // Without an index no child finds a node, so a full rebuild and a node without children both
    // discard every child.
    if (!rebuildAll && !node.children.empty()) index = std::make_unique<ChildIndex>(*this, node);
    std::int64_t lastIndex = -1;
    for (; child; child = m_tree.GetNextSibling(child)) {
        std::int64_t found = -1;
        if (index) {
            CTreeItemLook look;
            m_tree.GetItem(child, look);
            found = index->Find(*this, look.data);
        }
        // Kept items must already stand in node order. If the items A, B, C meet the nodes C, A,
        // B, then A and B are found at 1 and 2 and stay; C is found at 0, is discarded, and
        // InsertMissing adds it anew in front.
        if (found < 0 || found < lastIndex) {
            Discard(child);
            continue;
        }
        CTreeItemNode& bound = *node.children[found];
        // Binding the node hides it from later Find calls, so a second item with the same data
        // gets the next free node or is discarded.
        bound.item = child;
        UpdateItem(child, bound);
        MatchChildren(child, bound);
        lastIndex = found;
    }
}

void CTreeNodeBinder::InsertMissing(TreeItemHandle parent, CTreeItemNode& node) {
    // This is read before the first insertion, and items waiting for deletion still count as
    // children.
    const bool hadChildren = m_tree.GetFirstChild(parent) != nullptr;
    bool repainted = false;
    TreeItemHandle after = nullptr;
    for (auto& child : node.children) {
        if (!child->item) {
            CTreeItemLook look = child->look;
            look.text = CappedText(child->look.text);
            // There is no old data for a new item, so the callback gets null in its place.
            look.data = m_callback ? m_callback->CopyItemData(nullptr, child->look.data) : child->look.data;
            child->item = m_tree.InsertItem(parent, after, look);
            changed = true;
            if (!hadChildren && !repainted) {
                m_tree.RepaintItem(parent);
                repainted = true;
            }
        }
        // Children that were already bound are visited too, since nodes may be missing further
        // down.
        InsertMissing(child->item, *child);
        // Bound children also move the insertion point, so a new item lands right after the node
        // that precedes it.
        after = child->item;
    }
}

// Items are listed from top to bottom with their depth, and the children of a collapsed item are
// left out.
void CTreeNodeBinder::RecordVisible(TreeItemHandle first, int depth, std::vector<Visible>& order) {
    for (TreeItemHandle item = first; item; item = m_tree.GetNextSibling(item)) {
        order.push_back({item, depth});
        if (m_tree.IsExpanded(item)) RecordVisible(m_tree.GetFirstChild(item), depth + 1, order);
    }
}

TreeItemHandle CTreeNodeBinder::FindReplacement(TreeItemHandle remembered,
                                                const std::vector<Visible>& order) const {
    std::size_t position = 0;
    while (position < order.size() && order[position].item != remembered) ++position;
    // An item that is not in the visible order, such as one below a collapsed item, gets no
    // replacement.
    if (position == order.size()) return nullptr;
    std::unordered_set<TreeItemHandle> gone;
    for (const Discarded& entry : m_discarded) gone.insert(entry.item);
    const Visible* forward = nullptr;
    for (std::size_t i = position; i < order.size() && !forward; ++i)
        if (!gone.count(order[i].item)) forward = &order[i];
    // A later item is preferred only when it is not further out than the lost one. If B goes from
    // a folder F with A and B, followed by G at F's depth, then G is passed over and the search
    // upwards finds A; if A goes as well, it finds F.
    if (forward && forward->depth >= order[position].depth) return forward->item;
    for (std::size_t i = position; i-- > 0;)
        if (!gone.count(order[i].item)) return order[i].item;
    return forward ? forward->item : nullptr;
}

// Nodes below node must come in with a null item: one that is set counts as bound, so it would be
// neither matched nor inserted.
void CTreeNodeBinder::SyncItem(TreeItemHandle item, CTreeItemNode* node) {
    if (!item || !node) return;
    UpdateItem(item, *node);
    node->item = item;
    // Both are read before the children change, so that they name the items the user had before
    // the merge.
    const TreeItemHandle firstVisible = m_tree.GetFirstVisible();
    const TreeItemHandle caret = m_tree.GetCaret();
    m_discarded.clear();
    // Matching comes first, because InsertMissing adds an item for every node still unbound.
    MatchChildren(item, *node);
    InsertMissing(item, *node);
    if (!changed) return;
    TreeItemHandle newFirstVisible = firstVisible;
    TreeItemHandle newCaret = caret;
    if (!m_discarded.empty()) {
        // The visible order is walked only when the first visible item or the caret goes away, so
        // expanding one item does not cost a walk of the whole tree.
        const bool firstGone = firstVisible && IsDiscarded(firstVisible);
        const bool caretGone = caret && IsDiscarded(caret);
        if (firstGone || caretGone) {
            std::vector<Visible> order;
            // The walk comes after the insertions, so new items can be replacements, and before
            // ReleaseDiscarded, while the lost items still have a place in the order.
            RecordVisible(m_tree.GetFirstRoot(), 0, order);
            if (firstGone) newFirstVisible = FindReplacement(firstVisible, order);
            if (caretGone) newCaret = FindReplacement(caret, order);
        }
        ReleaseDiscarded();
    }
    if (newFirstVisible) m_tree.SetFirstVisible(newFirstVisible);
    // The caret is moved only when its own item went away, a replacement was found and the tree
    // has the focus.
    if (newCaret && newCaret != caret && m_tree.HasFocus()) m_tree.SetCaret(newCaret);
}

bool CTreeNodeBinder::IsDiscarded(TreeItemHandle item) const {
    for (const Discarded& entry : m_discarded)
        if (entry.item == item) return true;
    return false;
}

void CTreeNodeBinder::ReleaseDiscarded() {
    if (m_callback) {
        // The data is handed back before any item is deleted, while GetItem can still read it.
        // Descendants are included, so their data is handed back too.
        for (const Discarded& entry : m_discarded) {
            CTreeItemLook look;
            m_tree.GetItem(entry.item, look);
            m_callback->CopyItemData(look.data, nullptr);
        }
    }
    // Deleting the top item of a discarded branch takes its descendants along, so their handles
    // must not be deleted again.
    for (const Discarded& entry : m_discarded)
        if (!entry.descendant) m_tree.DeleteItem(entry.item);
    m_discarded.clear();
}
