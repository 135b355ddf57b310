// CTreeNodeBinder: merges a freshly built model of a tree (CTreeItemNode) into an existing tree control,
// keeping the items that still stand for a node (and their expansion), updating only what differs,
// inserting new items and deleting vanished ones, then keeping the scroll place and the caret.
// ITreeItemControl is what the binder needs of a tree control; ITreeCtrlRefrushCallBack decides how
// item data are copied, compared and matched.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "port/win_types.h"

// An item of the tree control; null for none.
using TreeItemHandle = void*;

// What one item shows: its text, images, bold state and data word.
struct CTreeItemLook {
    std::u16string text;
    std::int64_t image = 0;
    std::int64_t selectedImage = 0;
    bool bold = false;
    void* data = nullptr;
};

class ITreeItemControl {
public:
    // Parts of an item written by SetItem.
    enum : unsigned { kText = 1, kImage = 2, kSelectedImage = 4, kBold = 8, kData = 16 };

    virtual void GetItem(TreeItemHandle item, CTreeItemLook& look) = 0;
    virtual void SetItem(TreeItemHandle item, const CTreeItemLook& look, unsigned parts) = 0;
    // A new child of parent after the sibling after (null: as the first child).
    virtual TreeItemHandle InsertItem(TreeItemHandle parent, TreeItemHandle after,
                                      const CTreeItemLook& look) = 0;
    // Deletes the item with its descendants.
    virtual void DeleteItem(TreeItemHandle item) = 0;
    virtual TreeItemHandle GetFirstRoot() = 0;
    virtual TreeItemHandle GetFirstChild(TreeItemHandle item) = 0;
    virtual TreeItemHandle GetNextSibling(TreeItemHandle item) = 0;
    virtual bool IsExpanded(TreeItemHandle item) = 0;
    virtual TreeItemHandle GetFirstVisible() = 0;
    virtual void SetFirstVisible(TreeItemHandle item) = 0;
    virtual TreeItemHandle GetCaret() = 0;
    virtual void SetCaret(TreeItemHandle item) = 0;
    virtual bool HasFocus() = 0;
    // Repaints the item's row (its expand button appears or goes).
    virtual void RepaintItem(TreeItemHandle item) = 0;

protected:
    ~ITreeItemControl() = default;
};

class ITreeCtrlRefrushCallBack {
public:
    // Releases itemData (when not null) and returns a private copy of nodeData (null for null).
    virtual void* CopyItemData(void* itemData, void* nodeData) = 0;
    // True when the item's data need not be replaced by the node's.
    virtual bool IsSameData(void* itemData, void* nodeData) = 0;
    // True when the item stands for the node.
    virtual bool IsSameItem(void* itemData, void* nodeData) = 0;
    // Data of different keys never stand for each other; IsSameItem decides among equal keys.
    virtual std::uint64_t GetMatchKey(void* data) = 0;

protected:
    ~ITreeCtrlRefrushCallBack() = default;
};

struct CTreeItemNode {
    CTreeItemLook look;
    std::vector<std::unique_ptr<CTreeItemNode>> children;
    // The item that shows the node; set by the binder.
    TreeItemHandle item = nullptr;

    CTreeItemNode* AddChild() { return children.emplace_back(std::make_unique<CTreeItemNode>()).get(); }
};

class CTreeNodeBinder {
public:
    CTreeNodeBinder(ITreeItemControl& tree, ITreeCtrlRefrushCallBack* callback)
        : m_tree(tree), m_callback(callback) {}

    // No existing child item is reused: all are deleted and made anew.
    bool rebuildAll = false;
    // Set when the merge added, changed or deleted an item.
    bool changed = false;

    // Merges node and its subtree into item; nothing for a null item or node.
    void SyncItem(TreeItemHandle item, CTreeItemNode* node);

private:
    struct Discarded {
        TreeItemHandle item;
        bool descendant;
    };
    struct Visible {
        TreeItemHandle item;
        int depth;
    };
    class ChildIndex;

    void UpdateItem(TreeItemHandle item, const CTreeItemNode& node);
    void MatchChildren(TreeItemHandle item, CTreeItemNode& node);
    void Discard(TreeItemHandle item);
    bool IsDiscarded(TreeItemHandle item) const;
    void InsertMissing(TreeItemHandle parent, CTreeItemNode& node);
    // Releases the data of the discarded items, then deletes them.
    void ReleaseDiscarded();
    void RecordVisible(TreeItemHandle first, int depth, std::vector<Visible>& order);
    TreeItemHandle FindReplacement(TreeItemHandle remembered, const std::vector<Visible>& order) const;
    std::uint64_t MatchKey(void* data);
    bool IsSameItem(void* itemData, void* nodeData);

    ITreeItemControl& m_tree;
    ITreeCtrlRefrushCallBack* m_callback;
    std::vector<Discarded> m_discarded;
};
