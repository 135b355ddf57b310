// COutlineTreeInserterOf: puts outline items into a catalogue tree, for the library manual (over outline
// items) and the program-structure viewer (over its notes of them); what it reads of an item goes
// through the functions of outline_item_access.h, which the notes give for theirs.
#pragma once

#include <cstdint>
#include <vector>

#include "ide/docs/catalogue_tree.h"
#include "ide/docs/category_folders.h"
#include "ide/docs/outline_item_access.h"

// {document type row, first image, image count}.
struct CCatalogueImageRecord {
    const CQDocTypeRow* row;
    std::int32_t firstImage;
    std::int32_t imageCount;
};

// A tree item whose outline item's children are to be inserted later, with the image record they use.
struct CDeferredOutlineItem {
    CCatalogueTree::Handle item;
    std::int64_t imageRecord;
};

// An outline item that is to be inserted later below a category folder, with its image record.
template <typename Item>
struct CWaitingOutlineItem {
    CCatalogueTree::Handle folder;
    std::int64_t imageRecord;
    const Item* item;
};

// What a deferring inserter leaves for later: the items whose children wait, in insertion order, and
// the items that wait in category folders.
template <typename Item>
struct CDeferredOutlineItems {
    std::vector<CDeferredOutlineItem> children;
    std::vector<CWaitingOutlineItem<Item>> inFolders;
};

// Whether items of the kind get category folders for their members.
inline bool IsOutlineClassKind(std::int32_t kind) { return kind >= 3 && kind <= 7; }

// Puts outline items into a tree: each at its place by text with its document type's image (the
// default image when the type has none or the item's icon index lies outside the type's images) and the
// item as its value, class items with category folders for their members (categories read by a
// CategoryOf, see outline_item_access.h); with publicOnly, children that are not public are left out. With deferred (a caller that builds a large tree at once),
// AddChildren appends the children at the end of their parents, for the caller to put them at their
// places (CCatalogueTree::PlaceChildren) when all are in; instead of filling those that have children
// of their own it notes them there, in insertion order, and instead of inserting children into category
// folders it notes them as waiting there, for the caller to insert when they are needed.
template <typename Item, typename CategoryOf = COutlineCategoryReader>
class COutlineTreeInserterOf {
public:
    COutlineTreeInserterOf(CCatalogueTree& tree, const std::vector<CCatalogueImageRecord>& imageRecords,
                           std::int32_t defaultImage, bool publicOnly,
                           CDeferredOutlineItems<Item>* deferred = nullptr, CategoryOf categoryOf = {})
        : m_tree(tree),
          m_imageRecords(imageRecords),
          m_defaultImage(defaultImage),
          m_publicOnly(publicOnly),
          m_deferred(deferred),
          m_categoryOf(categoryOf) {}

    // The item at its place by text, or at the end without atItsPlace (for a caller that sorts the
    // children once they are all in).
    CCatalogueTree::Handle InsertOutlineItem(std::int64_t imageRecord, CCatalogueTree::Handle parent,
                                             const Item* item, bool atItsPlace = true) const {
        std::int32_t image = m_defaultImage;
        if (imageRecord >= 0) {
            const CCatalogueImageRecord& record = m_imageRecords[std::size_t(imageRecord)];
            const std::int32_t icon = OutlineIcon(*item);
            if (icon >= 0 && icon < record.imageCount) image = record.firstImage + icon;
        }
        return m_tree.Insert(parent, OutlineName(*item), image, image, false,
                             std::int64_t(reinterpret_cast<std::intptr_t>(item)), atItsPlace);
    }
    // The item below parent with its children (with deferred: appended, its children noted as waiting).
    void InsertWithChildren(std::int64_t imageRecord, CCatalogueTree::Handle parent, const Item* item) const {
        const CCatalogueTree::Handle inserted = InsertOutlineItem(imageRecord, parent, item, !m_deferred);
        if (m_deferred && OutlineChildCount(*item) > 0)
            m_deferred->children.push_back({inserted, imageRecord});
        else
            AddOutlineChildren(imageRecord, item, inserted);
    }
    // The children of item below parent (a class item's under its category folders), depth first.
    void AddOutlineChildren(std::int64_t imageRecord, const Item* item, CCatalogueTree::Handle parent) const {
        if (OutlineChildCount(*item) == 0) return;  // most items are members without children
        CCategoryFolders folders;
        if (IsOutlineClassKind(OutlineKind(*item))) {
            folders.Collect(m_publicOnly, item, m_categoryOf);
            folders.AddFolders(m_tree, parent);
        }
        AddChildren(imageRecord, item, parent, folders);
    }
    // Inserts every child of item that is shown under the folder of its category (or parent, for a
    // category without a folder) with its own children.
    void AddChildren(std::int64_t imageRecord, const Item* item, CCatalogueTree::Handle parent,
                     const CCategoryFolders& folders) const {
        if (folders.IsEmpty()) m_tree.ReserveChildren(parent, std::size_t(OutlineChildCount(*item)));
        ForEachOutlineChild(*item, [&](const Item& child) {
            if (m_publicOnly && !OutlineIsPublic(child)) return;
            AddChild(imageRecord, &child, folders.FolderOf(m_categoryOf(child)), parent);
        });
    }
    // One child as AddChildren inserts it: under folder (0 for none) or else parent, with its own
    // children (with deferred and a folder: noted as waiting there).
    void AddChild(std::int64_t imageRecord, const Item* child, CCatalogueTree::Handle folder,
                  CCatalogueTree::Handle parent) const {
        if (m_deferred && folder)
            m_deferred->inFolders.push_back({folder, imageRecord, child});
        else
            InsertWithChildren(imageRecord, folder ? folder : parent, child);
    }

private:
    CCatalogueTree& m_tree;
    const std::vector<CCatalogueImageRecord>& m_imageRecords;
    std::int32_t m_defaultImage;
    bool m_publicOnly;
    CDeferredOutlineItems<Item>* m_deferred;
    CategoryOf m_categoryOf;
};

using COutlineTreeInserter = COutlineTreeInserterOf<CQDocStructItem>;
