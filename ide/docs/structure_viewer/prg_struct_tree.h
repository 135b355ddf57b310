// CPrgStructTree: the program-structure viewer's model of one project, window-free: a record per
// program document that has an outline which leads back to it through the IDE's document list, and
// the tree of packages (documents of one package name, document type and library kind share one item),
// category folders, classes and members built from the notes of those outlines (each outline is
// released once noted); the name search over the project's
// own documents, the keys and folder paths of tree items, and the visible order of the items. A class's
// members (the children of a package's items) and the classes inside a package's category folders join
// the tree when they are first needed: most items of a project are members, and most classes and
// folders are never opened.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "base/wstring.h"
#include "ide/docs/catalogue_tree.h"
#include "ide/docs/doc_links.h"
#include "ide/docs/library_catalogue.h"
#include "ide/docs/structure_viewer/prg_struct_name_index.h"
#include "ide/docs/structure_viewer/prg_struct_notes.h"
#include "ide/docs/structure_viewer/prg_struct_view_state.h"

class CComQDocument;
class CProjectInstanceInfoSimpleImpl;
class CPrgStructPackageGroups;
class IStateBar;

// What the viewer's model asks of the IDE.
class IPrgStructHost {
public:
    // The document object the IDE's document list holds under the key; null when none.
    virtual CComQDocument* FindDocumentById(std::int64_t key) = 0;
    // The main window's status bar, or null.
    virtual IStateBar* GetStateBar() = 0;

protected:
    ~IPrgStructHost() = default;
};

// One document of the viewer: the notes of its outline, its key, its root's name hash, its library flag
// and the index of its document type's image record (-1 for none).
struct CPrgStructDocRecord {
    const CPrgStructNote* root = nullptr;
    std::int64_t key = 0;
    std::int64_t imageRecord = -1;
    std::uint32_t nameHash = 0;
    bool library = false;

    const CPrgStructNote* Root() const { return root; }
    std::int64_t GetKey() const { return key; }
};

// One entry of the search's result list: its text (the tree's own, valid while the tree is unchanged)
// and the note of the item it opens (null for the entry that says nothing matched).
struct CPrgStructSearchMatch {
    const WCHAR* text = nullptr;
    const CPrgStructNote* item = nullptr;
};

class CPrgStructTree {
public:
    using Handle = CCatalogueTree::Handle;

    CPrgStructTree(IPrgStructHost& host, ICatalogueImages& images) : m_host(host), m_images(images) {}
    CPrgStructTree(const CPrgStructTree&) = delete;
    CPrgStructTree& operator=(const CPrgStructTree&) = delete;

    // Builds the records, the images and the tree from the documents of the list, in its order.
    void Build(CProjectInstanceInfoSimpleImpl& documents);

    const CCatalogueTree& Tree() const { return m_tree; }
    CCatalogueTree& Tree() { return m_tree; }
    Handle GetRootItem() const { return m_rootItem; }
    std::int32_t GetDefaultImage() const { return m_defaultImage; }
    const std::deque<CPrgStructDocRecord>& Records() const { return m_records; }
    // The notes of the records' outlines, which read a note's element id and category.
    const CPrgStructNotes& Notes() const { return m_notes; }
    IPrgStructHost& Host() const { return m_host; }

    // The note of the outline item a tree item shows; null for the root item and folders.
    static const CPrgStructNote* ItemOf(const CCatalogueTree::Item& item) {
        return reinterpret_cast<const CPrgStructNote*>(static_cast<std::intptr_t>(item.value));
    }
    // An outline item's key; false (key zeroed) when its document key or element id is 0.
    bool GetOutlineItemKey(const CPrgStructNote* item, CPrgStructItemInfo& key) const;
    // A tree item's key (items with an outline item), or the path of a folder when path is given; false
    // for the root item, 0, an outline item without a key and a folder without path.
    bool GetItemKey(Handle item, CPrgStructItemInfo& key, CWString* path) const;
    // The first item from start (itself, then its children depth first) whose key has the document key
    // and element id, with the children that wait to be inserted on the way to it inserted; 0 when none.
    Handle FindTreeItem(Handle start, std::uint64_t docKey, std::uint64_t elementId);
    // The path of the item: the texts of the items from the topmost one below the root item down to it,
    // the first two joined by "/", the others by ".".
    void AppendFolderPath(Handle item, CWString& path) const;

    // Whether children of the item (all of a class item's, the classes of a folder) wait to be inserted.
    bool HasDeferredChildren(Handle item) const {
        return FindDeferred(item) != m_deferred.children.end() || !WaitingIn(item).empty();
    }
    // Inserts the waiting children of the item at their places (a class's with theirs); false when none
    // wait.
    bool InsertDeferredChildren(Handle item);
    // Whether an outline item with the document key and element id waits below the item.
    bool DeferredChildrenHold(Handle item, std::uint64_t docKey, std::uint64_t elementId) const;

    // The name search over the notes of the own documents (those that are no class-library documents
    // as Build found them in the IDE's list): matches sorted by text; the single no-match entry when
    // nothing matched; nothing for an empty text. The first search fills the name index.
    std::vector<CPrgStructSearchMatch> Search(const WCHAR* text) const;

    // Items in the order the tree shows them: top-level items and the children of expanded items.
    std::int64_t GetVisibleItemIndex(Handle item) const;
    // The item at a visible position; the last visible one past the end, 0 for an empty tree.
    Handle GetVisibleItemAt(std::int64_t position) const;

private:
    // A document whose outline was noted in the last record, with its document type row (read by
    // KeepRecordsLeadingBack).
    struct CNotedDocument {
        CComQDocument* document;
        const CQDocTypeRow* row;
    };
    // A record for each document with an outline of a root item and a key, its outline noted and
    // released; noted gets the document of each record.
    void NoteDocuments(CProjectInstanceInfoSimpleImpl& documents, std::vector<CNotedDocument>& noted,
                       CStateBarProgress& progress);
    // Reads the type rows of the noted documents and drops the records whose key does not lead back to
    // their document through the IDE's list (and their entries of noted). The reads and lookups run one
    // after another rather than between the making of outlines, so that the cache misses of several
    // overlap.
    void KeepRecordsLeadingBack(std::vector<CNotedDocument>& noted);
    // Puts the record at the index into the group of its package, with a new package item for a new group.
    void AddToPackageGroup(std::size_t index, const CQDocTypeRow* row, CPrgStructPackageGroups& groups);
    void GroupPackages(CPrgStructPackageGroups& groups, CStateBarProgress& progress);
    // Every item of the name index whose name holds the text, with its "name (kind)" line, in index
    // order (which is their order by text).
    void AddSearchMatches(const WCHAR* text, std::vector<CPrgStructSearchMatch>& matches) const;
    std::vector<CDeferredOutlineItem>::const_iterator FindDeferred(Handle item) const;
    // The outline items that wait in the folder.
    std::span<const CWaitingOutlineItem<CPrgStructNote>> WaitingIn(Handle folder) const;
    // Inserts the outline items that wait in the folder; false when none wait.
    bool InsertWaitingItems(Handle folder);

    IPrgStructHost& m_host;
    ICatalogueImages& m_images;
    CCatalogueTree m_tree;
    Handle m_rootItem = 0;
    std::int32_t m_defaultImage = -1;
    std::int32_t m_imageCount = 0;
    std::vector<CCatalogueImageRecord> m_imageRecords;
    CPrgStructNotes m_notes;                         // of every record's outline
    std::deque<CPrgStructDocRecord> m_records;       // a block per many records, none of them moving
    CDeferredOutlineItems<CPrgStructNote> m_deferred;  // both lists by tree item
    mutable CPrgStructNameIndex m_nameIndex;         // of the own documents' outlines
    mutable std::vector<std::uint32_t> m_foundRuns;  // a search's runs, its room kept for the next one
};
