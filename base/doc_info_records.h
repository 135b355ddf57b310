// Records of the knowledge-base export, the document-interface description and the document outline
// whose clean-up, ordering or navigation the base library gives; their own subsystems fill them in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "base/common_base.h"
#include "base/obj_array.h"
#include "base/sort_array.h"
#include "base/string_sort_array.h"
#include "base/wstring.h"

// One compiled sample program of the export. Members are freed last first: the program text, the
// referenced names, then the three texts.
class CQuarrSourceFileAIInfo2 : public CCommonBaseWithDestroyer {
public:
    CWString m_filePath;
    CWString m_anchorName;
    CWString m_tagText;
    CUniqueStringArray m_referencedNames;
    CWString m_programText;
};

// The parameter of a document's interface description. The samples (CQuarrSourceFileAIInfo2
// records) are destroyed before the two texts.
class CAddDocInterfaceInfoParam : public CCommonBaseWithDestroyer {
public:
    CWString m_packageName;
    CWString m_packageDescription;
    CMObjArray m_samples;
};

// One class-library document of the export: the Markdown text is freed before the three texts.
class CSysClassSourceFileInfo : public CCommonBaseWithDestroyer {
public:
    CWString m_moduleName;
    CWString m_packageName;
    CWString m_packageDescription;
    CWString m_markdownText;
};

// Ordered by module name, then package name, unit by unit. The records belong to the owner.
class CSysClassSourceFileInfoArray : public CSortArray<CSysClassSourceFileInfo*> {
public:
    int Compare(CSysClassSourceFileInfo* const* pA, CSysClassSourceFileInfo* const* pB) const override;
};

class CQDocStructInfo;
class CQDocStructItem;

// The memory of one outline: its record, its items and their child lists in the room that follows the
// store in one block, and its category texts there or in a block of the store's own; all freed when the
// last holder lets go. The outline record holds one reference and every item placed in the room another,
// so an item kept after its outline keeps its memory, its children and its category text.
class CQDocStructStore : public CCommonRefBase {
public:
    // A store followed by bytes of room (8-byte aligned, not initialised) counting categoryCount texts.
    // Its block is the thread's spare one when that is large enough (see the operator delete).
    static CQDocStructStore* Make(std::size_t bytes, std::int64_t categoryCount);
    ~CQDocStructStore() override;
    using CCommonRefBase::operator delete;
    // The block becomes the spare of the freeing thread, for the next store made there, when it is larger
    // than the spare held and not past kMaxSpareBytes; else it goes back to the allocator. Outlines made and
    // let go one after another, as a view asks every document of a project for its outline, then take no
    // block from the allocator, which serves a block of this size only after merging its small free ones.
    static void operator delete(CQDocStructStore* store, std::destroying_delete_t);
    static constexpr std::size_t kMaxSpareBytes = 64 * 1024;
    BYTE* GetRoom() { return reinterpret_cast<BYTE*>(this + 1); }
    std::int64_t GetCategoryCount() const { return m_categoryCount; }
    // Makes the outline record at the start of the room (room for it comes first); the record takes
    // over the reference the store was made with.
    CQDocStructInfo* PlaceOutline();
    // Makes an item at a place of the room, holding a reference to the store while it lives. Items placed
    // one right after another, each after its parent and in its parent's list in place (an outline's walk
    // order), are let go by one pass over them when their outline is released.
    CQDocStructItem* PlaceItem(void* place);
    // Room for units of category texts (not initialised), counting categoryCount texts, in a block the
    // store frees with itself: for texts whose length is known only after the room is filled. Once.
    WCHAR* MakeTextRoom(std::size_t units, std::int64_t categoryCount);

private:
    friend class CQDocStructInfo;
    CQDocStructStore(std::int64_t categoryCount, std::size_t blockBytes)
        : m_categoryCount(categoryCount), m_blockBytes(blockBytes) {}
    // Whether the items lie in walk order from the root: one after another, the root first.
    bool HoldsItemsInWalkOrder(const CQDocStructItem* root) const;
    // The release of the root by its outline and of every item that goes with it, in one pass in walk
    // order, without a release call on each item that goes.
    void ReleaseItemsInWalkOrder();

    std::int64_t m_categoryCount;
    std::size_t m_blockBytes;  // of the store's block, the store included
    WCHAR* m_texts = nullptr;  // owned
    CQDocStructItem* m_firstItem = nullptr;
    std::size_t m_itemCount = 0;
    bool m_itemsInOrder = true;  // placed one right after another
};

// Outline items in list order: the smaller kind index first, then the name without regard to ASCII case.
int CompareDocStructItems(const CQDocStructItem* a, const CQDocStructItem* b);

// What the list order reads of an item: its kind index, the keys of its name and the name, with the
// item's place in the caller's list.
struct DocStructSortEntry {
    std::int32_t kindIndex;
    std::uint32_t place;
    std::uint64_t nameKey;  // DocStructNameKey of the name
    std::uint64_t nextKey;  // the same of the four units after them; 0 for a name of fewer units
    const WCHAR* name;
};

// The first four units of a name folded to ASCII lower case, packed so that comparing two keys compares
// those units in turn (a name's end counts as 0, before every unit).
std::uint64_t DocStructNameKey(const WCHAR* name);

// The sort entry of an item of the kind index and name at a place of the caller's list.
DocStructSortEntry MakeDocStructSortEntry(std::int32_t kindIndex, std::uint32_t place, const WCHAR* name);

// Orders entries as CompareDocStructItems orders their items; names are read only where both keys are
// equal, so a caller that made the keys while the names were at hand spares reading them again. No item
// is read: a list is ordered before its items exist. Entries that compare equal come in the order
// std::sort gives them.
void SortDocStructEntries(DocStructSortEntry* first, std::size_t count);

// The child list of an outline item, in list order: it owns one reference to each item and cuts the
// parent link of every item it lets go, so an item that outlives its parent does not point at freed
// memory. Two words and no virtual table: an outline has one list per item, most of them empty, and its
// items are read and written past the cache.
class CAutoReleaseDocStructItemSortArray {
public:
    CAutoReleaseDocStructItemSortArray() = default;
    ~CAutoReleaseDocStructItemSortArray();
    CAutoReleaseDocStructItemSortArray(const CAutoReleaseDocStructItemSortArray&) = delete;
    CAutoReleaseDocStructItemSortArray& operator=(const CAutoReleaseDocStructItemSortArray&) = delete;

    std::int64_t GetCount() const { return m_count; }
    CQDocStructItem* GetAt(std::int64_t index) const { return m_items[index]; }
    CQDocStructItem* const* GetData() const { return m_items; }

    // Inserts the item at its place in list order (after its equals with afterEqual); returns the place.
    std::int64_t Add(CQDocStructItem* const* pItem, bool afterEqual);
    // Appends without ordering; SortItems then orders the whole list once.
    void Append(CQDocStructItem* item) { AppendAll(&item, 1); }
    // Appends count items the same way; an empty list takes them in a block of exactly their size, as
    // an outline keeps its lists as they are built and a step's room each would double its memory.
    void AppendAll(CQDocStructItem* const* items, std::int64_t count);
    // An empty list takes count items in place in memory it does not own (an outline's store), which
    // it copies out before any change.
    void UseItemsInPlace(CQDocStructItem** items, std::int64_t count);
    void SortItems();
    // Whether the items lie in memory the list does not own (an outline's store).
    bool HoldsItemsInPlace() const { return m_count && !m_capacity; }
    // Lets every item go, as the destructor does, and frees the list's block.
    void Clear();

private:
    // Room for more items after the present ones, in a block the list owns: exactly that room for an
    // empty list, else at least twice the present.
    void Reserve(std::int64_t more);

    CQDocStructItem** m_items = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;  // 0 while the items lie in memory the list does not own
};

// A read-only run of outline items in list order: a child list's, or a sorted array's (a merge).
class CDocStructItemRun {
public:
    CDocStructItemRun(const CAutoReleaseDocStructItemSortArray& list)
        : m_items(list.GetData()), m_count(list.GetCount()) {}
    CDocStructItemRun(const CSortArray<CQDocStructItem*>& array)
        : m_items(array.GetData()), m_count(array.GetCount()) {}

    std::int64_t GetCount() const { return m_count; }
    CQDocStructItem* GetAt(std::int64_t index) const { return m_items[index]; }
    CQDocStructItem* const* GetData() const { return m_items; }

private:
    CQDocStructItem* const* m_items;
    std::int64_t m_count;
};

// The outline of one program document, made on its own (new) or in its store. Releasing its last
// reference releases the root item, then its hold on the store.
class CQDocStructInfo : public CCommonRefBase {
public:
    static constexpr std::uint64_t kHasRootItem = 1;

    ~CQDocStructInfo() override;
    // An outline in its store gives its reference to the store back instead of freeing its memory.
    using CCommonRefBase::operator delete;
    static void operator delete(CQDocStructInfo* info, std::destroying_delete_t);

    std::uint64_t m_flags = 0;
    CQDocStructStore* m_store = nullptr;  // one reference; null for an outline put together by hand
    std::int64_t m_docKey = 0;  // the key of the document the outline was built for
    CQDocStructItem* m_rootItem = nullptr;  // owned
};

// One item of an outline, made on its own (new) or in an outline's store. The name and the comment point
// into the document's program model and stay valid only while the document is unchanged.
class CQDocStructItem : public CCommonRefBase {
public:
    static constexpr std::uint64_t kTopItem = 1;    // the parent is the outline record itself
    static constexpr std::uint64_t kPublic = 2;     // part of the public interface
    static constexpr std::uint64_t kStatic = 4;
    static constexpr std::uint64_t kReference = 8;
    static constexpr std::uint64_t kTemplateMethod = 16;
    // Marks an item that its outline's release let go with its list in place: its children go or stay
    // in the same pass. Never seen on an item still alive.
    static constexpr std::uint64_t kGoneWithListInPlace = std::uint64_t(1) << 63;

    // An item of a store gives its reference to the store back instead of freeing its memory.
    using CCommonRefBase::operator delete;
    static void operator delete(CQDocStructItem* item, std::destroying_delete_t);

    // The document key of the outline record above this item; 0 for an item outside an outline.
    std::int64_t GetOutlineDocument() const;
    std::uint64_t m_flags = 0;
    CCommonRefBase* m_parent = nullptr;  // a CQDocStructItem, or the CQDocStructInfo of a top item
    CAutoReleaseDocStructItemSortArray m_children;
    std::int64_t m_elementId = 0;
    std::int32_t m_iconIndex = -1;  // -1 to 22
    // The item's distance from its store in 8-byte units; 0 for an item made on its own (new). It fills
    // the icon's other half, where a pointer would take a word more.
    std::uint32_t m_storePlace = 0;
    std::int64_t m_ordinal = 0;
    const WCHAR* m_comment = kEmptyText;
    std::uint32_t m_nameHash = 0;
    std::int32_t m_kindIndex = -1;
    const WCHAR* m_name = kEmptyText;
    const WCHAR* m_category = kEmptyText;  // in the item's store, or a text that outlives the item

    // The store the item lives in, or null.
    CQDocStructStore* GetStore() const {
        if (!m_storePlace) return nullptr;
        return reinterpret_cast<CQDocStructStore*>(const_cast<BYTE*>(reinterpret_cast<const BYTE*>(this)) -
                                                   std::size_t(m_storePlace) * 8);
    }
};

// Asks for the cache lines of an item about to be written (made or released): the items of a large
// outline lie far past the cache of the walk that fills or drops them.
inline void FetchDocStructItemForWrite(const CQDocStructItem* item) {
    // Every line the item touches: an item need not begin a line.
    const auto* end = reinterpret_cast<const char*>(item + 1);
    const auto first = reinterpret_cast<std::uintptr_t>(item) & ~std::uintptr_t(63);
    for (const char* line = reinterpret_cast<const char*>(first); line < end; line += 64)
        __builtin_prefetch(line, 1);
}
