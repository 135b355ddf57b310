// CWxTreeItemControl: the advanced tree as the tree-node binder sees it (base/tree_node_binder.h):
// items are the toolkit's item ids, item data the trees' data words.
#pragma once

#include "base/tree_node_binder.h"

class CMAdvancedTreeCtrl;

class CWxTreeItemControl : public ITreeItemControl {
public:
    explicit CWxTreeItemControl(CMAdvancedTreeCtrl& tree) : m_tree(tree) {}

    void GetItem(TreeItemHandle item, CTreeItemLook& look) override;
    void SetItem(TreeItemHandle item, const CTreeItemLook& look, unsigned parts) override;
    TreeItemHandle InsertItem(TreeItemHandle parent, TreeItemHandle after,
                              const CTreeItemLook& look) override;
    void DeleteItem(TreeItemHandle item) override;
    TreeItemHandle GetFirstRoot() override;
    TreeItemHandle GetFirstChild(TreeItemHandle item) override;
    TreeItemHandle GetNextSibling(TreeItemHandle item) override;
    bool IsExpanded(TreeItemHandle item) override;
    TreeItemHandle GetFirstVisible() override;
    void SetFirstVisible(TreeItemHandle item) override;
    TreeItemHandle GetCaret() override;
    // Makes the item the caret and selects it.
    void SetCaret(TreeItemHandle item) override;
    bool HasFocus() override;
    void RepaintItem(TreeItemHandle item) override;

private:
    CMAdvancedTreeCtrl& m_tree;
};
