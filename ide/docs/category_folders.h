// CCategoryFolders: the category folders of one package or class item of a catalogue tree. The names are
// the dotted categories of the item's children and every prefix of them that ends before a ".", sorted
// unit by unit and without repeats; each is a view into an outline's category text (the prefix "a" of
// "a.b" views the text "a.b"), so collecting them copies nothing, and the outlines must outlive the
// collection. One object serves item after item (Clear keeps its room), so a tree of many packages costs
// no allocations per package; where the names stay from one item to the next, the folders' places and
// texts are worked out once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/wstring.h"
#include "ide/docs/catalogue_tree.h"
#include "ide/docs/outline_item_access.h"

class CCategoryFolders {
public:
    void Clear();
    // The text when it is a dotted name as a whole; empty otherwise.
    static std::u16string_view DottedCategory(std::u16string_view text);
    // Adds a dotted category and every prefix of it that ends before a "." ("a.b.c" gives "a", "a.b",
    // "a.b.c").
    void AddCategory(std::u16string_view category);
    // Adds the dotted categories of the children of item (only the public ones with publicOnly): an
    // outline item or a note of one, whose categories categoryOf reads (see outline_item_access.h).
    template <typename Item, typename CategoryOf = COutlineCategoryReader>
    void Collect(bool publicOnly, const Item* item, const CategoryOf& categoryOf = {}) {
        if (!item) return;
        ForEachOutlineChild(*item, [&](const Item& child) {
            if (publicOnly && !OutlineIsPublic(child)) return;
            const WCHAR* text = categoryOf(child);
            const std::u16string_view category = IsEmptyText(text) ? std::u16string_view() : DottedCategory(text);
            if (!category.empty()) AddCategory(category);
        });
    }
    bool IsEmpty() const { return m_names.empty(); }
    std::size_t GetCount() const { return m_names.size(); }
    std::u16string_view GetName(std::size_t index) const { return m_names[index]; }

    // Adds one folder per name (in name order) under the folder of its longest earlier prefix ending
    // before a ".", else under parent, with the rest of the name as its text.
    void AddFolders(CCatalogueTree& tree, CCatalogueTree::Handle parent);
    // The folder AddFolders made for the category; 0 for an empty category or one without a folder.
    // Children mostly share their categories, and items of the same names too: the name found last is
    // compared first.
    CCatalogueTree::Handle FolderOf(std::u16string_view category) const;
    CCatalogueTree::Handle FolderOf(const WCHAR* category) const {
        return IsEmptyText(category) ? 0 : FolderOf(std::u16string_view(category));
    }

private:
    void Add(std::u16string_view name);
    // Works out each name's owner and folder text.
    void PlaceNames();

    std::vector<std::u16string_view> m_names;
    std::vector<CCatalogueTree::Handle> m_folders;  // parallel to m_names
    // Parallel to m_names once PlaceNames ran for them: each name's owner (the name of its folder's
    // parent folder, or kNoOwner) and its folder's text.
    std::vector<std::size_t> m_owners;
    std::vector<std::u16string> m_texts;
    bool m_placed = false;  // whether m_owners and m_texts are those of m_names
    mutable std::size_t m_foundIndex = 0;  // the index of the name FolderOf found last
};
