// CTreeStateKeeper: what the user sees of a tree while its owner empties and refills it. Items are
// recognised across the refill by their data word: the walks note which items are expanded and which
// collapsed, and put those states back, items not seen before taking the default.
#pragma once

#include <wx/treebase.h>

#include "base/sort_array.h"

class CMAdvancedTreeCtrl;

class CTreeStateKeeper {
public:
    explicit CTreeStateKeeper(CMAdvancedTreeCtrl& tree) : m_tree(tree) {}

    // Notes the item and all its descendants: each item's data word goes into the expanded or the
    // collapsed set. A hidden root is passed over; its children are walked.
    void CollectExpanded(const wxTreeItemId& item);
    // Expands or collapses the item and all its descendants as noted; an item in neither set is expanded
    // when expandNewItems is set and collapsed otherwise.
    void RestoreExpanded(const wxTreeItemId& item);

    // Whether items that were not in the tree when it was noted are expanded.
    bool expandNewItems = false;
    CNumUniqueArray<void*> collapsedItems;
    CNumUniqueArray<void*> expandedItems;

private:
    bool IsHiddenRoot(const wxTreeItemId& item) const;

    CMAdvancedTreeCtrl& m_tree;
};
