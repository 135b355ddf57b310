// Ordering of the export's source-file records and the way from an outline item to its document.
#include "base/doc_info_records.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "port/heapkit/heapkit.h"
#include "port/wide_crt.h"

namespace {

// The order of CompareDocStructItems: the keys decide wherever they differ.
bool EntryBefore(const DocStructSortEntry& a, const DocStructSortEntry& b) {
    if (a.kindIndex != b.kindIndex) return a.kindIndex < b.kindIndex;
    if (a.nameKey != b.nameKey) return a.nameKey < b.nameKey;
    return CompareTextNoCase(a.name, b.name) < 0;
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

CAutoReleaseDocStructItemSortArray::~CAutoReleaseDocStructItemSortArray() {
    // The items lie in list order, not in memory order: asking for them all first lets their waits
    // overlap instead of each release waiting for its item in turn.
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) FetchDocStructItemForWrite(GetAt(i));
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        CQDocStructItem* item = GetAt(i);
        item->m_parent = nullptr;
        item->Release();
    }
    if (m_inPlace) m_items.DetachBlock();
}

void CAutoReleaseDocStructItemSortArray::OwnBlock() {
    if (!m_inPlace) return;
    m_inPlace = false;
    const std::int64_t bytes = m_items.GetSize();
    auto* block = static_cast<BYTE*>(_MAllocMemory(std::size_t(bytes)));
    std::memcpy(block, m_items.DetachBlock(), std::size_t(bytes));
    m_items.AttachBlock(block, bytes);
}

void CAutoReleaseDocStructItemSortArray::UseItemsInPlace(CQDocStructItem** items, std::int64_t count) {
    if (count <= 0 || GetCount() > 0) return AppendAll(items, count);
    m_items.AttachBlock(reinterpret_cast<BYTE*>(items), count * std::int64_t(sizeof *items));
    m_inPlace = true;
}

void CAutoReleaseDocStructItemSortArray::AppendAll(CQDocStructItem* const* items, std::int64_t count) {
    if (count <= 0) return;
    OwnBlock();
    const std::int64_t bytes = count * std::int64_t(sizeof *items);
    if (GetCount() > 0) return m_items.Append(items, bytes);
    auto* block = static_cast<BYTE*>(_MAllocMemory(std::size_t(bytes)));
    std::memcpy(block, items, std::size_t(bytes));
    m_items.AttachBlock(block, bytes);
}

std::uint64_t DocStructNameKey(const WCHAR* name) {
    std::uint64_t key = 0;
    int units = 0;
    for (; units < 4 && name && name[units]; ++units) key = key << 16 | AsciiToLower(name[units]);
    return units ? key << (16 * (4 - units)) : 0;  // a shift by the whole width is undefined
}

void SortDocStructEntries(DocStructSortEntry* first, std::size_t count) {
    std::sort(first, first + count, EntryBefore);
}

// Each name is read once, for its key; the sort compares keys and reads names only where keys are equal,
// not two names per comparison, which in a large outline have long left the cache.
void CAutoReleaseDocStructItemSortArray::SortItems() {
    auto* first = reinterpret_cast<CQDocStructItem**>(m_items.GetBlock());
    const auto count = static_cast<std::size_t>(GetCount());
    if (count < 2) return;
    std::vector<DocStructSortEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CQDocStructItem& item = *first[i];
        entries[i] = {item.m_kindIndex, std::uint32_t(i), DocStructNameKey(item.m_name), item.m_name};
    }
    SortDocStructEntries(entries.data(), count);
    const std::vector<CQDocStructItem*> unsorted(first, first + count);
    for (std::size_t i = 0; i < count; ++i) first[i] = unsorted[entries[i].place];
}

CQDocStructInfo::~CQDocStructInfo() {
    if (m_rootItem) {
        m_rootItem->m_parent = nullptr;
        m_rootItem->Release();
    }
    if (m_store) m_store->Release();
}

CQDocStructStore* CQDocStructStore::Make(std::size_t bytes, std::int64_t categoryCount) {
    static_assert(sizeof(CQDocStructStore) % alignof(CQDocStructItem) == 0, "the room holds items");
    return ::new (_MAllocMemory(sizeof(CQDocStructStore) + bytes)) CQDocStructStore(categoryCount);
}

CQDocStructItem* CQDocStructStore::PlaceItem(void* place) {
    auto* item = ::new (place) CQDocStructItem;
    item->m_store = this;
    AddRef();
    return item;
}

void CQDocStructItem::operator delete(CQDocStructItem* item, std::destroying_delete_t) {
    CQDocStructStore* store = item->m_store;
    item->~CQDocStructItem();
    if (store)
        store->Release();
    else
        CCommonRefBase::operator delete(item);
}
