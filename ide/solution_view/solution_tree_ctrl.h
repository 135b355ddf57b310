// CSolutionTreeCtrl: the solution view's tree. It keeps its items' data in a block pool and is the
// tree-node binder's data policy for them (copy, equality, match by object), finds items by object and
// takes the IDE's colours. Dragging asks the pane: it decides whether a drag begins and what a drop does.
#pragma once

#include <functional>

#include "base/tree_node_binder.h"
#include "ide/solution_view/solution_tree_item.h"
#include "port/heapkit/heapkit.h"
#include "ui/advanced_tree_ctrl.h"

class CSolutionTreeCtrl : public CMAdvancedTreeCtrl, public ITreeCtrlRefrushCallBack {
public:
    explicit CSolutionTreeCtrl(wxWindow* parent);

    // The data of an item; null for none.
    CSolutionTreeItemData* GetData(const wxTreeItemId& item) const;
    // Depth first from the root, the first item of kind 0-4 that shows the object.
    wxTreeItemId FindItemByData(const void* object) const;
    // Text and background of the IDE's normal colours, bold items in its first highlight colour.
    void ApplyColours();
    // Releases the data of every item, then deletes them.
    void RemoveAllItems();
    // The pane's drag handling: whether the selection may be dragged, and a drop on an item (copy
    // while Shift is held). Without them no drag begins.
    std::function<bool()> canBeginDrag;
    std::function<void(const wxTreeItemId& target, bool copy)> drop;

    // Blocks handed out to items.
    std::size_t GetDataBlockCount() const { return m_pool.GetUsedCount(); }

    bool CanBeginDrag() override { return canBeginDrag && canBeginDrag(); }
    bool CanDropOn(const wxTreeItemId& item, bool) override { return drop && GetData(item); }
    void DropOn(const wxTreeItemId& item, bool copy) override {
        if (drop) drop(item, copy);
    }

    // ITreeCtrlRefrushCallBack
    void* CopyItemData(void* itemData, void* nodeData) override;
    bool IsSameData(void* itemData, void* nodeData) override;
    bool IsSameItem(void* itemData, void* nodeData) override;
    std::uint64_t GetMatchKey(void* data) override;

private:
    wxTreeItemId FindBelow(const wxTreeItemId& item, std::uint64_t object) const;
    void ReleaseSubtree(const wxTreeItemId& item);
    void ApplyBoldLooks(const wxTreeItemId& item);

    CBlockPoolMem m_pool{sizeof(CSolutionTreeItemData), 64};
};
