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

class CQDocStructItem;

// The memory of one outline: its items, their child lists and its category texts, in the room that
// follows the store in one block, freed when the last holder lets go. The outline record holds one
// reference and every item placed in the room another, so an item kept after its outline keeps its
// memory, its children and its category text.
class CQDocStructStore : public CCommonRefBase {
public:
    // A store followed by bytes of room (8-byte aligned, not initialised) counting categoryCount texts.
    static CQDocStructStore* Make(std::size_t bytes, std::int64_t categoryCount);
    BYTE* GetRoom() { return reinterpret_cast<BYTE*>(this + 1); }
    std::int64_t GetCategoryCount() const { return m_categoryCount; }
    // Makes an item at a place of the room, holding a reference to the store while it lives.
    CQDocStructItem* PlaceItem(void* place);

private:
    explicit CQDocStructStore(std::int64_t categoryCount) : m_categoryCount(categoryCount) {}
    std::int64_t m_categoryCount;
};

// Outline items in list order: the smaller kind index first, then the name without regard to ASCII case.
int CompareDocStructItems(const CQDocStructItem* a, const CQDocStructItem* b);

// What the list order reads of an item: its kind index, DocStructNameKey of its name and the name, with
// the item's place in the caller's list.
struct DocStructSortEntry {
    std::int32_t kindIndex;
    std::uint32_t place;
    std::uint64_t nameKey;
    const WCHAR* name;
};

// The first four units of a name folded to ASCII lower case, packed so that comparing two keys compares
// those units in turn (a name's end counts as 0, before every unit).
std::uint64_t DocStructNameKey(const WCHAR* name);

// Orders entries as CompareDocStructItems orders their items; names are read only where the keys are
// equal, so a caller that made the keys while the names were at hand spares reading them again. No item
// is read: a list is ordered before its items exist.
void SortDocStructEntries(DocStructSortEntry* first, std::size_t count);

// The child list of an outline item: it owns one reference to each item and cuts the parent link of
// every item it lets go, so an item that outlives its parent does not point at freed memory.
class CAutoReleaseDocStructItemSortArray : public CSortArray<CQDocStructItem*> {
public:
    CAutoReleaseDocStructItemSortArray() = default;
    ~CAutoReleaseDocStructItemSortArray() override;
    int Compare(CQDocStructItem* const* pA, CQDocStructItem* const* pB) const override {
        return CompareDocStructItems(*pA, *pB);
    }
    std::int64_t Add(CQDocStructItem* const* pItem, bool afterEqual) override {
        OwnBlock();
        return CSortArray::Add(pItem, afterEqual);
    }
    // Appends without ordering; SortItems then orders the whole list once.
    void Append(CQDocStructItem* item) {
        OwnBlock();
        m_items.Append(&item, sizeof item);
    }
    // Appends count items the same way; an empty list takes them in a block of exactly their size, as
    // an outline keeps its lists as they are built and a step's room each would double its memory.
    void AppendAll(CQDocStructItem* const* items, std::int64_t count);
    // An empty list takes count items in place in memory it does not own (an outline's store), which
    // it copies out before any change.
    void UseItemsInPlace(CQDocStructItem** items, std::int64_t count);
    void SortItems();

private:
    void OwnBlock();

    bool m_inPlace = false;  // the block belongs to the outline's store
};

// The outline of one program document. Releasing its last reference releases the root item and its
// hold on the store.
class CQDocStructInfo : public CCommonRefBase {
public:
    static constexpr std::uint64_t kHasRootItem = 1;

    ~CQDocStructInfo() override;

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

    // An item of a store gives its reference to the store back instead of freeing its memory.
    using CCommonRefBase::operator delete;
    static void operator delete(CQDocStructItem* item, std::destroying_delete_t);

    // The document key of the outline record above this item; 0 for an item outside an outline.
    std::int64_t GetOutlineDocument() const;
    std::uint64_t m_flags = 0;
    CCommonRefBase* m_parent = nullptr;  // a CQDocStructItem, or the CQDocStructInfo of a top item
    CAutoReleaseDocStructItemSortArray m_children;
    std::int64_t m_elementId = 0;
    std::int64_t m_iconIndex = -1;
    std::int64_t m_ordinal = 0;
    const WCHAR* m_comment = kEmptyText;
    std::uint32_t m_nameHash = 0;
    std::int32_t m_kindIndex = -1;
    const WCHAR* m_name = kEmptyText;
    const WCHAR* m_category = kEmptyText;  // in the item's store, or a text that outlives the item
    CQDocStructStore* m_store = nullptr;  // the store the item lives in, or null
};

// Asks for the cache lines of an item about to be written (made or released): the items of a large
// outline lie far past the cache of the walk that fills or drops them.
inline void FetchDocStructItemForWrite(const CQDocStructItem* item) {
    const auto* bytes = reinterpret_cast<const char*>(item);
    for (std::size_t offset = 0; offset < sizeof *item; offset += 64) __builtin_prefetch(bytes + offset, 1);
}
