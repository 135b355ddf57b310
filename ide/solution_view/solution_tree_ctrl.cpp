// The solution view's tree: item data in a pool, the binder's policy for them, look-ups and colours.
#include "ide/solution_view/solution_tree_ctrl.h"

#include <cstring>

#include "ide/solution/global_setting.h"
#include "ui/wx_convert.h"

namespace {

// The word is read with no test for null, so the comparisons and the key below need real data on
// each side they read.
const CSolutionTreeItemData& DataOf(void* data) { return *static_cast<const CSolutionTreeItemData*>(data); }

// Class items of the last icon and placeholders stand for each other; the rest match by object.
constexpr std::uint32_t kLastKeyedKind = 26;
// With all bits set, this one key stands for kinds 27 and 28, which have no object to be matched
// by.
constexpr std::uint64_t kUnkeyed = ~std::uint64_t(0);

}  // namespace

CSolutionTreeCtrl::CSolutionTreeCtrl(wxWindow* parent)
    : CMAdvancedTreeCtrl(
          parent, 100,
          wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxHSCROLL | wxTR_EDIT_LABELS) {}

CSolutionTreeItemData* CSolutionTreeCtrl::GetData(const wxTreeItemId& item) const {
    return static_cast<CSolutionTreeItemData*>(GetItemWord(item));
}

// Replaces an item's block with a copy of the node's data. The old block goes back to the pool
// first, so nodeData must not point into it. A null nodeData just releases, which is how
// ReleaseSubtree uses it.
void* CSolutionTreeCtrl::CopyItemData(void* itemData, void* nodeData) {
    if (itemData) m_pool.FreeBlock(itemData);
    if (!nodeData) return nullptr;
    void* block = m_pool.AllocBlock();
    std::memcpy(block, nodeData, sizeof(CSolutionTreeItemData));
    return block;
}

// The extra value is left out of the comparison: a document item whose serial alone changed counts
// as the same, and BuildDocItem writes the new serial into the stored data itself.
bool CSolutionTreeCtrl::IsSameData(void* itemData, void* nodeData) {
    const CSolutionTreeItemData& a = DataOf(itemData);
    const CSolutionTreeItemData& b = DataOf(nodeData);
    if (a.kind != b.kind) return false;
    return a.kind > kLastKeyedKind || a.object == b.object;
}

// The item's kind is not compared, so a filter whose kind changed from 2 to 3 still finds its item
// by object.
bool CSolutionTreeCtrl::IsSameItem(void* itemData, void* nodeData) {
    const CSolutionTreeItemData& node = DataOf(nodeData);
    return node.kind > kLastKeyedKind || DataOf(itemData).object == node.object;
}

std::uint64_t CSolutionTreeCtrl::GetMatchKey(void* data) {
    const CSolutionTreeItemData& item = DataOf(data);
    return item.kind > kLastKeyedKind ? kUnkeyed : item.object;
}

// Objects are compared for kinds 0-4 alone, because a class item holds an element id there, and
// that number could equal a pointer's value.
wxTreeItemId CSolutionTreeCtrl::FindBelow(const wxTreeItemId& item, std::uint64_t object) const {
    const CSolutionTreeItemData* data = GetData(item);
    if (data && data->kind <= kItemDocument && data->object == object) return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        const wxTreeItemId found = FindBelow(child, object);
        if (found.IsOk()) return found;
    }
    return {};
}

wxTreeItemId CSolutionTreeCtrl::FindItemByData(const void* object) const {
    const wxTreeItemId root = GetRootItem();
    return root.IsOk() ? FindBelow(root, CSolutionTreeItemData::Word(object)) : wxTreeItemId();
}

void CSolutionTreeCtrl::ApplyColours() {
    const CQDGlobalSetting& options = GetGlobalSetting();
    SetForegroundColour(ToWxColour(options.GetColour(CQDGlobalSetting::kTextNormal)));
    SetBackgroundColour(ToWxColour(options.GetColour(CQDGlobalSetting::kBackNormal)));
    boldTextColour = ToWxColour(options.GetColour(CQDGlobalSetting::kTextHighLight1));
    const wxTreeItemId root = GetRootItem();
    if (root.IsOk()) ApplyBoldLooks(root);
    Refresh();
}

void CSolutionTreeCtrl::ApplyBoldLooks(const wxTreeItemId& item) {
    if (IsBold(item)) ApplyItemLook(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
        ApplyBoldLooks(child);
}

// The word is set to null after its block is freed, so the item no longer refers to a block the
// pool may hand out again.
void CSolutionTreeCtrl::ReleaseSubtree(const wxTreeItemId& item) {
    if (auto* data = static_cast<CTreeDataWord*>(GetItemData(item))) {
        CopyItemData(data->word, nullptr);
        data->word = nullptr;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
        ReleaseSubtree(child);
}

void CSolutionTreeCtrl::RemoveAllItems() {
    const wxTreeItemId root = GetRootItem();
    // The blocks are reached through the items, so they must be released while the items still
    // exist.
    if (root.IsOk()) ReleaseSubtree(root);
    DeleteAllItems();
}
