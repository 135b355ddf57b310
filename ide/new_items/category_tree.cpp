// The categories of the new-item dialogs.
#include "ide/new_items/category_tree.h"

#include <wx/treectrl.h>

#include <algorithm>

#include "ui/wx_convert.h"

namespace {

// Only the space and the tab count as blank; any other character stays part of a category's text.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The parts of the path, blanks around them trimmed, empty ones dropped.
std::vector<std::u16string> SplitCategoryPath(const WCHAR* path) {
    std::vector<std::u16string> parts;
    const std::u16string text(path ? path : u"");
    std::size_t start = 0;
    // The bound is inclusive so that the last part is handled like the others. For "A / /B" the
    // passes give "A", an empty part that is dropped, and "B"; start then becomes 7, past the size
    // 6, and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(u'/', start);
        if (end == std::u16string::npos) end = text.size();
        std::size_t first = start, last = end;
        while (first < last && IsBlank(text[first])) ++first;
        while (last > first && IsBlank(text[last - 1])) --last;
        if (last > first) parts.emplace_back(text, first, last - first);
        start = end + 1;
    }
    return parts;
}

class CategoryItemData : public wxTreeItemData {
public:
    explicit CategoryItemData(std::int64_t index) : index(index) {}
    std::int64_t index;
};

}  // namespace

// Must run before the first AddPath: it puts the root at index 0, which is kRoot, and AddPath
// starts its walk there.
void CCategoryTree::Reset(const WCHAR* rootCaption) {
    m_items.clear();
    m_entries.clear();
    m_items.push_back(Item{rootCaption ? rootCaption : u"", -1, {}});
}

// For "A/B/x" the walk goes from the root to A to B and the entry is chained to B. The name "x" is
// not stored, so a caller gets it from the path with GetCategoryEntryName. A path of one part, or
// none, puts its entry on the root.
std::int64_t CCategoryTree::AddPath(const WCHAR* path, std::int64_t a, std::int64_t b) {
    const std::vector<std::u16string> parts = SplitCategoryPath(path);
    std::int64_t current = kRoot;
    // Written as i + 1 < size because size() - 1 would wrap round for an empty path.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        std::vector<std::int64_t>& children = m_items[static_cast<std::size_t>(current)].children;
        // The search relies on the children being sorted by plain character value, an order kept
        // by inserting each new item at the place found here.
        const auto at = std::lower_bound(children.begin(), children.end(), parts[i],
                                         [this](std::int64_t child, const std::u16string& text) {
                                             return m_items[static_cast<std::size_t>(child)].text < text;
                                         });
        if (at != children.end() && m_items[static_cast<std::size_t>(*at)].text == parts[i]) {
            current = *at;
            continue;
        }
        const auto index = static_cast<std::int64_t>(m_items.size());
        // The insert has to come before the push_back: children refers into m_items, and growing
        // that vector may move its items and leave the reference dangling.
        children.insert(at, index);
        m_items.push_back(Item{parts[i], current, {}});
        current = index;
    }
    const auto entry = static_cast<std::int64_t>(m_entries.size());
    m_entries.push_back(Entry{-1, a, b});
    Item& item = m_items[static_cast<std::size_t>(current)];
    // Entries are linked by index, as m_entries may move when it grows. With lastEntry kept,
    // appending needs no walk and the chain stays in the order of adding.
    if (item.lastEntry >= 0)
        m_entries[static_cast<std::size_t>(item.lastEntry)].next = entry;
    else
        item.firstEntry = entry;
    item.lastEntry = entry;
    return current;
}

// The pointers refer into m_entries, so they hold only until the next AddPath or Reset.
std::vector<const CCategoryTree::Entry*> CCategoryTree::CollectEntries(std::int64_t item) const {
    std::vector<const Entry*> out;
    std::vector<std::int64_t> pending{item};
    while (!pending.empty()) {
        const Item& current = GetItem(pending.back());
        pending.pop_back();
        for (std::int64_t e = current.firstEntry; e >= 0; e = m_entries[static_cast<std::size_t>(e)].next)
            out.push_back(&m_entries[static_cast<std::size_t>(e)]);
        // Pushed in reverse so that the first child is popped first. With children 1 and 2, item 1
        // and everything below it come out before item 2.
        pending.insert(pending.end(), current.children.rbegin(), current.children.rend());
    }
    return out;
}

void CCategoryTree::ShowInTree(wxTreeCtrl& tree) const {
    tree.DeleteAllItems();
    if (m_items.empty()) return;
    std::vector<wxTreeItemId> ids(m_items.size());
    // The tree control takes ownership of the item data and deletes it with the item.
    ids[0] = tree.AddRoot(ToWxString(m_items[0].text.c_str()), -1, -1, new CategoryItemData(kRoot));
    // Items are made after their parents, so one pass in index order finds every parent's id.
    std::vector<std::int64_t> order{kRoot};
    // The order list grows while it is walked, so it is read by index; this visits the items level
    // by level, siblings in sorted order.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Item& item = GetItem(order[i]);
        for (std::int64_t child : item.children) {
            ids[static_cast<std::size_t>(child)] =
                tree.AppendItem(ids[static_cast<std::size_t>(order[i])],
                                ToWxString(GetItem(child).text.c_str()), -1, -1, new CategoryItemData(child));
            order.push_back(child);
        }
    }
    tree.ExpandAll();
    tree.SelectItem(ids[0]);
}

std::int64_t CCategoryTree::ItemOf(const wxTreeCtrl& tree, const wxTreeItemId& id) {
    // The cast is unchecked, so the tree must be one filled by ShowInTree. An invalid id, such as
    // that of an empty selection, gives the root.
    const auto* data = id.IsOk() ? static_cast<const CategoryItemData*>(tree.GetItemData(id)) : nullptr;
    return data ? data->index : kRoot;
}

std::u16string GetCategoryEntryName(const WCHAR* path) {
    const std::u16string text(path ? path : u"");
    const std::size_t slash = text.rfind(u'/');
    // With the slash at the end, slash + 1 equals the length and substr returns an empty text.
    // Unlike the category parts, the name keeps its blanks.
    return slash == std::u16string::npos ? text : text.substr(slash + 1);
}
