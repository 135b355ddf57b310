// The advanced tree under the tree-node binder.
#include "ui/tree_item_control.h"

#include "ui/advanced_tree_ctrl.h"
#include "ui/wx_convert.h"

namespace {

// The handle is the toolkit's item pointer itself; a null handle becomes an id whose IsOk is
// false.
wxTreeItemId Id(TreeItemHandle item) { return wxTreeItemId(item); }

}  // namespace

void CWxTreeItemControl::GetItem(TreeItemHandle item, CTreeItemLook& look) {
    const wxTreeItemId id = Id(item);
    look.text = FromWxString(m_tree.GetItemText(id));
    look.image = m_tree.GetItemImage(id, wxTreeItemIcon_Normal);
    look.selectedImage = m_tree.GetItemImage(id, wxTreeItemIcon_Selected);
    look.bold = m_tree.IsBold(id);
    look.data = m_tree.GetItemWord(id);
}

// Only the fields of look whose bits are set in parts are written; the others are ignored and may
// hold anything.
void CWxTreeItemControl::SetItem(TreeItemHandle item, const CTreeItemLook& look, unsigned parts) {
    const wxTreeItemId id = Id(item);
    if (parts & kText) m_tree.SetItemText(id, ToWxString(look.text.c_str()));
    if (parts & kImage) m_tree.SetItemImage(id, static_cast<int>(look.image), wxTreeItemIcon_Normal);
    if (parts & kSelectedImage)
        m_tree.SetItemImage(id, static_cast<int>(look.selectedImage), wxTreeItemIcon_Selected);
    if (parts & kBold) m_tree.SetItemBoldState(id, look.bold);
    if (parts & kData) {
        // An existing data object is kept and only its word replaced; an item without one gets a
        // new object, which then belongs to the tree. The cast is unchecked, so all item data in
        // this tree must be CTreeDataWord.
        if (auto* data = static_cast<CTreeDataWord*>(m_tree.GetItemData(id)))
            data->word = look.data;
        else
            m_tree.SetItemData(id, new CTreeDataWord(look.data));
    }
}

// A null after puts the item first among the parent's children; otherwise it goes directly behind
// after. The returned handle is what the other methods take.
TreeItemHandle CWxTreeItemControl::InsertItem(TreeItemHandle parent, TreeItemHandle after,
                                              const CTreeItemLook& look) {
    const wxString text = ToWxString(look.text.c_str());
    const int image = static_cast<int>(look.image);
    const int selected = static_cast<int>(look.selectedImage);
    // Handed over with the insertion, so the item has its data word from the start and SetItem
    // later finds an object to update.
    auto* data = new CTreeDataWord(look.data);
    // Both images go in with the insertion: setting one afterwards makes the toolkit measure the
    // item's text at once, one measurement per item of a large rebuild.
    const wxTreeItemId id = after ? m_tree.InsertItem(Id(parent), Id(after), text, image, selected, data)
                                  : m_tree.InsertItem(Id(parent), 0, text, image, selected, data);
    if (look.bold) m_tree.SetItemBoldState(id, true);
    return id.GetID();
}

void CWxTreeItemControl::DeleteItem(TreeItemHandle item) { m_tree.Delete(Id(item)); }

TreeItemHandle CWxTreeItemControl::GetFirstRoot() { return m_tree.GetFirstRoot().GetID(); }

TreeItemHandle CWxTreeItemControl::GetFirstChild(TreeItemHandle item) {
    // The toolkit's call demands a cookie, but it is dropped here: callers go on with
    // GetNextSibling, which needs none. An item without children gives a null handle.
    wxTreeItemIdValue cookie;
    return m_tree.GetFirstChild(Id(item), cookie).GetID();
}

TreeItemHandle CWxTreeItemControl::GetNextSibling(TreeItemHandle item) {
    return m_tree.GetNextSibling(Id(item)).GetID();
}

bool CWxTreeItemControl::IsExpanded(TreeItemHandle item) { return m_tree.IsExpanded(Id(item)); }

TreeItemHandle CWxTreeItemControl::GetFirstVisible() { return m_tree.GetFirstVisibleItem().GetID(); }

// Scrolls by whole scroll units so that the item's row comes to the top.
void CWxTreeItemControl::SetFirstVisible(TreeItemHandle item) {
    wxRect row;
    // Without a rectangle for the item there is nothing to scroll by, and a row at 0 is already at
    // the top.
    if (!m_tree.GetBoundingRect(Id(item), row) || row.y == 0) return;
    int unitX = 0, unitY = 0, x = 0, y = 0;
    m_tree.GetScrollPixelsPerUnit(&unitX, &unitY);
    // A unit of 0 means the tree does not scroll vertically; it would also be the divisor below.
    if (unitY <= 0) return;
    m_tree.GetViewStart(&x, &y);
    // The row's y is relative to the visible area, so it is added to the present start: start 12,
    // units of 10 pixels and a row at 40 give 12 + 4 = 16. A row above the view has a negative y
    // and scrolls back. The -1 leaves the horizontal position alone.
    m_tree.Scroll(-1, std::max(0, y + row.y / unitY));
}

TreeItemHandle CWxTreeItemControl::GetCaret() { return m_tree.GetFocusedItem().GetID(); }

void CWxTreeItemControl::SetCaret(TreeItemHandle item) {
    m_tree.SetCaretItem(Id(item));
    m_tree.MarkSelected(Id(item));
}

bool CWxTreeItemControl::HasFocus() { return m_tree.HasFocus(); }

void CWxTreeItemControl::RepaintItem(TreeItemHandle item) {
    wxRect row;
    // Only the item's rectangle is invalidated; when the tree reports none, nothing is repainted.
    if (m_tree.GetBoundingRect(Id(item), row)) m_tree.RefreshRect(row);
}
