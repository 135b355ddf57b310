// The tree state keeper's walks over an item and its descendants.
#include "ui/tree_state_keeper.h"

#include <algorithm>
#include <cstdint>

#include "ui/advanced_tree_ctrl.h"

namespace {

// Binary search in a set sorted as CompareNumbers orders pointers: by address.
bool Contains(const CNumUniqueArray<void*>& set, void* word) {
    // Compared as integers because the language leaves < between unrelated pointers unspecified.
    // An empty set simply yields false.
    const auto address = [](void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    return std::binary_search(set.GetData(), set.GetData() + set.GetCount(), word,
                              [&](void* a, void* b) { return address(a) < address(b); });
}

}  // namespace

// A hidden root has no row the user could expand or collapse, so both walks leave its state alone
// and go on to its children.
bool CTreeStateKeeper::IsHiddenRoot(const wxTreeItemId& item) const {
    return m_tree.HasFlag(wxTR_HIDE_ROOT) && item == m_tree.GetRootItem();
}

// The sets are not cleared here, so several calls add up; start from empty sets to note a fresh
// state.
void CTreeStateKeeper::CollectExpanded(const wxTreeItemId& item) {
    if (!item.IsOk()) return;
    if (!IsHiddenRoot(item)) {
        void* word = m_tree.GetItemWord(item);
        (m_tree.IsExpanded(item) ? expandedItems : collapsedItems).AddUnique(&word);
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree.GetFirstChild(item, cookie); child.IsOk();
         child = m_tree.GetNextSibling(child))
        CollectExpanded(child);
}

// Call it after the refill, when the items carry their data words again. Each item is handled
// before its children, and the walk enters collapsed items too.
void CTreeStateKeeper::RestoreExpanded(const wxTreeItemId& item) {
    if (!item.IsOk()) return;
    if (!IsHiddenRoot(item)) {
        void* const word = m_tree.GetItemWord(item);
        bool expand = expandNewItems;
        // The collapsed set is asked first, so a word noted in both sets, as when two items share
        // it, ends up collapsed.
        if (Contains(collapsedItems, word))
            expand = false;
        else if (Contains(expandedItems, word))
            expand = true;
        if (expand)
            m_tree.Expand(item);
        else
            m_tree.Collapse(item);
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree.GetFirstChild(item, cookie); child.IsOk();
         child = m_tree.GetNextSibling(child))
        RestoreExpanded(child);
}
