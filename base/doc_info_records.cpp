// Ordering of the export's source-file records and the way from an outline item to its document.
#include "base/doc_info_records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "port/heapkit/heapkit.h"
#include "port/wide_crt.h"

namespace {

// The units a name key holds.
constexpr int kKeyUnits = 4;

// The order of CompareDocStructItems: the keys decide wherever they differ. Equal keys hold the same
// units: names that end within them are equal, longer ones are compared after them (a key's last unit
// is 0 only for a name that ends before it, as no unit folds to 0).
// A function object, so that the sort compares in line rather than by a call through a pointer.
struct EntryBefore {
    bool operator()(const DocStructSortEntry& a, const DocStructSortEntry& b) const {
        if (a.kindIndex != b.kindIndex) return a.kindIndex < b.kindIndex;
        if (a.nameKey != b.nameKey) return a.nameKey < b.nameKey;
        if ((a.nameKey & 0xFFFF) == 0) return false;
        if (a.nextKey != b.nextKey) return a.nextKey < b.nextKey;
        if ((a.nextKey & 0xFFFF) == 0) return false;
        return CompareTextNoCase(a.name + 2 * kKeyUnits, b.name + 2 * kKeyUnits) < 0;
    }
};

// Puts the items into the order of the sorted entries (each entry's place is its item's place before),
// following each cycle of the permutation once instead of copying the list. Marks each entry it has
// placed with its own place.
void PermuteIntoEntryOrder(CQDocStructItem** items, DocStructSortEntry* entries, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].place == i) continue;
        CQDocStructItem* const held = items[i];
        std::size_t to = i;
        for (;;) {
            const std::size_t from = entries[to].place;
            entries[to].place = std::uint32_t(to);
            if (from == i) {
                items[to] = held;
                break;
            }
            items[to] = items[from];
            to = from;
        }
    }
}

// The block a thread keeps for its next outline store, freed with the thread: a store its last
// destructors free after that goes back to the allocator.
class CSpareStoreBlock {
public:
    ~CSpareStoreBlock() {
        MFreeMemory(m_block);
        m_block = nullptr;
        m_bytes = 0;
        m_closed = true;
    }
    // The block, taken out, when it holds at least bytes; null otherwise. *blockBytes gets its size.
    void* Take(std::size_t bytes, std::size_t* blockBytes) {
        if (m_bytes < bytes) return nullptr;
        void* block = m_block;
        *blockBytes = m_bytes;
        m_block = nullptr;
        m_bytes = 0;
        return block;
    }
    // Keeps a block of bytes in place of the one held when it is larger and not past the cap; frees the
    // one of the two not kept.
    void Keep(void* block, std::size_t bytes) {
        if (m_closed || bytes > CQDocStructStore::kMaxSpareBytes || bytes <= m_bytes) {
            MFreeMemory(block);
            return;
        }
        MFreeMemory(m_block);
        m_block = block;
        m_bytes = bytes;
    }

private:
    void* m_block = nullptr;
    std::size_t m_bytes = 0;
    bool m_closed = false;
};

CSpareStoreBlock& ThreadSpareStoreBlock() {
    thread_local CSpareStoreBlock spare;
    return spare;
}

bool ItemBefore(const CQDocStructItem* a, const CQDocStructItem* b) {
    return CompareDocStructItems(a, b) < 0;
}

}  // namespace

int CSysClassSourceFileInfoArray::Compare(CSysClassSourceFileInfo* const* pA,
                                          CSysClassSourceFileInfo* const* pB) const {
    int r = CompareTextUnits((*pA)->m_moduleName.GetText(), (*pB)->m_moduleName.GetText());
    return r ? r : CompareTextUnits((*pA)->m_packageName.GetText(), (*pB)->m_packageName.GetText());
}

std::int64_t CQDocStructItem::GetOutlineDocument() const {
    const CQDocStructItem* item = this;
    while (!(item->m_flags & kTopItem)) {
        item = static_cast<const CQDocStructItem*>(item->m_parent);
        if (!item) return 0;
    }
    const auto* outline = static_cast<const CQDocStructInfo*>(item->m_parent);
    return outline ? outline->m_docKey : 0;
}

int CompareDocStructItems(const CQDocStructItem* a, const CQDocStructItem* b) {
    if (a->m_kindIndex != b->m_kindIndex) return a->m_kindIndex < b->m_kindIndex ? -1 : 1;
    return CompareTextNoCase(a->m_name, b->m_name);
}

CAutoReleaseDocStructItemSortArray::~CAutoReleaseDocStructItemSortArray() { Clear(); }

void CAutoReleaseDocStructItemSortArray::Clear() {
    // The items lie in list order, not in memory order: asking for them all first lets their waits
    // overlap instead of each release waiting for its item in turn.
    for (std::uint32_t i = 0; i < m_count; ++i) FetchDocStructItemForWrite(m_items[i]);
    for (std::uint32_t i = 0; i < m_count; ++i) {
        CQDocStructItem* item = m_items[i];
        item->m_parent = nullptr;
        item->Release();
    }
    if (m_capacity) MFreeMemory(m_items);
    m_items = nullptr;
    m_count = m_capacity = 0;
}

void CAutoReleaseDocStructItemSortArray::Reserve(std::int64_t more) {
    const std::int64_t needed = std::int64_t(m_count) + more;
    if (needed <= std::int64_t(m_capacity)) return;
    if (needed > std::int64_t(UINT32_MAX)) std::abort();  // far beyond any document's elements
    const std::int64_t capacity =
        m_count ? std::min<std::int64_t>(UINT32_MAX, std::max(needed, 2 * std::int64_t(m_count))) : needed;
    auto* items = static_cast<CQDocStructItem**>(_MAllocMemory(std::size_t(capacity) * sizeof *m_items));
    if (m_count) std::memcpy(items, m_items, m_count * sizeof *m_items);
    if (m_capacity) MFreeMemory(m_items);
    m_items = items;
    m_capacity = std::uint32_t(capacity);
}

std::int64_t CAutoReleaseDocStructItemSortArray::Add(CQDocStructItem* const* pItem, bool afterEqual) {
    Reserve(1);
    CQDocStructItem* const item = *pItem;
    CQDocStructItem** const end = m_items + m_count;
    CQDocStructItem** const place = afterEqual ? std::upper_bound(m_items, end, item, ItemBefore)
                                               : std::lower_bound(m_items, end, item, ItemBefore);
    std::memmove(place + 1, place, std::size_t(end - place) * sizeof *place);
    *place = item;
    ++m_count;
    return place - m_items;
}

void CAutoReleaseDocStructItemSortArray::UseItemsInPlace(CQDocStructItem** items, std::int64_t count) {
    if (count <= 0 || m_count > 0) return AppendAll(items, count);
    if (count > std::int64_t(UINT32_MAX)) std::abort();
    m_items = items;
    m_count = std::uint32_t(count);
}

void CAutoReleaseDocStructItemSortArray::AppendAll(CQDocStructItem* const* items, std::int64_t count) {
    if (count <= 0) return;
    Reserve(count);
    std::memcpy(m_items + m_count, items, std::size_t(count) * sizeof *items);
    m_count += std::uint32_t(count);
}

std::uint64_t DocStructNameKey(const WCHAR* name) {
    std::uint64_t key = 0;
    if (!name) return key;
    // Each unit goes straight to its place, folded without a branch ('A' to 'Z' lack the bit of 32 that
    // their lower case has): an outline makes the keys of each of its items.
    int shift = 16 * (kKeyUnits - 1);
    for (const WCHAR* unit = name; shift >= 0 && *unit; ++unit, shift -= 16)
        key |= std::uint64_t(*unit | (unsigned(*unit - u'A') < 26u) << 5) << shift;
    return key;
}

DocStructSortEntry MakeDocStructSortEntry(std::int32_t kindIndex, std::uint32_t place, const WCHAR* name) {
    const std::uint64_t key = DocStructNameKey(name);
    // The key's last unit is not the end only for a name of four units or more.
    return {kindIndex, place, key, (key & 0xFFFF) != 0 ? DocStructNameKey(name + kKeyUnits) : 0, name};
}

void SortDocStructEntries(DocStructSortEntry* first, std::size_t count) {
    std::sort(first, first + count, EntryBefore());
}

// Each name is read once, for its key; the sort compares keys and reads names only where keys are equal,
// not two names per comparison, which in a large outline have long left the cache. The entries are made
// in room the thread keeps from one list to the next, and the list is ordered in place.
void CAutoReleaseDocStructItemSortArray::SortItems() {
    const std::size_t count = m_count;
    if (count < 2) return;
    CQDocStructItem** first = m_items;
    thread_local std::vector<DocStructSortEntry> entries;
    entries.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CQDocStructItem& item = *first[i];
        entries[i] = MakeDocStructSortEntry(item.m_kindIndex, std::uint32_t(i), item.m_name);
    }
    SortDocStructEntries(entries.data(), count);
    PermuteIntoEntryOrder(first, entries.data(), count);
}

CQDocStructInfo::~CQDocStructInfo() {
    if (!m_rootItem) return;
    if (m_store && m_store->HoldsItemsInWalkOrder(m_rootItem)) {
        m_store->ReleaseItemsInWalkOrder();
        return;
    }
    m_rootItem->m_parent = nullptr;
    m_rootItem->Release();
}

void CQDocStructInfo::operator delete(CQDocStructInfo* info, std::destroying_delete_t) {
    CQDocStructStore* store = info->m_store;
    const bool inStore = store && reinterpret_cast<BYTE*>(info) == store->GetRoom();
    info->~CQDocStructInfo();
    if (!inStore) CCommonRefBase::operator delete(info);
    if (store) store->Release();
}

CQDocStructStore* CQDocStructStore::Make(std::size_t bytes, std::int64_t categoryCount) {
    static_assert(sizeof(CQDocStructStore) % alignof(CQDocStructItem) == 0, "the room holds items");
    std::size_t blockBytes = sizeof(CQDocStructStore) + bytes;
    void* block = ThreadSpareStoreBlock().Take(blockBytes, &blockBytes);
    return ::new (block ? block : _MAllocMemory(blockBytes)) CQDocStructStore(categoryCount, blockBytes);
}

void CQDocStructStore::operator delete(CQDocStructStore* store, std::destroying_delete_t) {
    const std::size_t bytes = store->m_blockBytes;
    store->~CQDocStructStore();
    ThreadSpareStoreBlock().Keep(store, bytes);
}

CQDocStructStore::~CQDocStructStore() {
    if (m_texts) MFreeMemory(m_texts);
}

WCHAR* CQDocStructStore::MakeTextRoom(std::size_t units, std::int64_t categoryCount) {
    if (m_texts) std::abort();  // the texts of an outline are placed once
    m_texts = static_cast<WCHAR*>(_MAllocMemory(units * sizeof(WCHAR)));
    m_categoryCount = categoryCount;
    return m_texts;
}

CQDocStructInfo* CQDocStructStore::PlaceOutline() {
    static_assert(sizeof(CQDocStructInfo) % alignof(CQDocStructItem) == 0, "items follow the record");
    auto* info = ::new (GetRoom()) CQDocStructInfo;
    info->m_store = this;
    return info;
}

CQDocStructItem* CQDocStructStore::PlaceItem(void* place) {
    const std::size_t distance = std::size_t(static_cast<BYTE*>(place) - reinterpret_cast<BYTE*>(this));
    if (distance % 8 || distance / 8 > UINT32_MAX)
        std::abort();  // the room is 8-byte aligned and far smaller
    auto* item = ::new (place) CQDocStructItem;
    item->m_storePlace = std::uint32_t(distance / 8);
    if (!m_itemCount) m_firstItem = item;
    m_itemsInOrder = m_itemsInOrder && item == m_firstItem + m_itemCount;
    ++m_itemCount;
    AddRef();
    return item;
}

bool CQDocStructStore::HoldsItemsInWalkOrder(const CQDocStructItem* root) const {
    return m_itemsInOrder && root == m_firstItem;
}

// What the items' own releases would do, item by item in walk order: a parent comes before its children,
// so whether an item's holder lets it go is known when the pass reaches it. The root's holder is the
// outline; another item's is its parent's list, which lets go of it when the parent goes with its list
// in place. An item that goes with its list copied out lets that list go as its destructor would, and
// the items of that list, gone or cut from it, are passed over. A gone item's memory is left as it is,
// to be freed with the store: it holds nothing else.
void CQDocStructStore::ReleaseItemsInWalkOrder() {
    std::size_t gone = 0;
    for (std::size_t i = 0; i < m_itemCount; ++i) {
        CQDocStructItem& item = m_firstItem[i];
        if (i) {
            const auto* parent = static_cast<const CQDocStructItem*>(item.m_parent);
            if (!parent || !(parent->m_flags & CQDocStructItem::kGoneWithListInPlace)) continue;
        }
        item.m_parent = nullptr;
        if (item.GetRefCount() > 1) {
            item.Release();  // held elsewhere too: it stays, and its children with it
            continue;
        }
        ++gone;
        if (item.m_children.HoldsItemsInPlace())
            item.m_flags |= CQDocStructItem::kGoneWithListInPlace;
        else if (item.m_children.GetCount())
            item.m_children.Clear();
    }
    for (std::size_t k = 0; k < gone; ++k) Release();
}

void CQDocStructItem::operator delete(CQDocStructItem* item, std::destroying_delete_t) {
    CQDocStructStore* store = item->GetStore();
    item->~CQDocStructItem();
    if (store)
        store->Release();
    else
        CCommonRefBase::operator delete(item);
}
