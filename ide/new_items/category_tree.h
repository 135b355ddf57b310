// CCategoryTree: the categories of the new-project and new-document dialogs. Entries are added by a
// "/"-separated path; every part but the last is a category (one item per distinct text, siblings kept
// sorted), the last part names the entry, which is listed under the category reached. The items and
// their entry chains are kept here; the dialogs show the items in a tree control (ShowInTree).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/wstring.h"

class wxTreeCtrl;
class wxTreeItemId;

class CCategoryTree {
public:
    // One entry: the next entry of the same item (-1: none) and the two values given to AddPath.
    struct Entry {
        std::int64_t next;
        std::int64_t a;
        std::int64_t b;
    };
    struct Item {
        std::u16string text;
        std::int64_t parent;              // -1 for the root
        std::vector<std::int64_t> children;  // sorted by text
        std::int64_t firstEntry = -1;
        std::int64_t lastEntry = -1;
    };
    static constexpr std::int64_t kRoot = 0;

    // Removes every item and entry and makes the root with the caption.
    void Reset(const WCHAR* rootCaption);
    // Walks from the root through the path's parts but the last (blanks trimmed, empty parts dropped),
    // making missing items, and appends the entry {a, b} to the item reached. Returns that item.
    std::int64_t AddPath(const WCHAR* path, std::int64_t a, std::int64_t b);

    const Item& GetItem(std::int64_t index) const { return m_items[static_cast<std::size_t>(index)]; }
    std::int64_t GetItemCount() const { return static_cast<std::int64_t>(m_items.size()); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The entries of the item, then those of its children recursively in tree order.
    std::vector<const Entry*> CollectEntries(std::int64_t item) const;

    // Fills the tree control with the items (each item's data its index here), every item expanded and
    // the root selected.
    void ShowInTree(wxTreeCtrl& tree) const;
    // The item index of a tree item that ShowInTree made (the root for any other).
    static std::int64_t ItemOf(const wxTreeCtrl& tree, const wxTreeItemId& id);

private:
    std::vector<Item> m_items;
    std::vector<Entry> m_entries;
};

// The part of a "/"-separated path after its last "/" (the whole path without one); an entry whose
// path ends with "/" has an empty name and is not listed.
std::u16string GetCategoryEntryName(const WCHAR* path);
