// Ordering of the export's source-file records and the way from an outline item to its document.
#include "base/doc_info_records.h"

#include <algorithm>
#include <cstring>

#include "port/heapkit/heapkit.h"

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
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i) {
        CQDocStructItem* item = GetAt(i);
        item->m_parent = nullptr;
        item->Release();
    }
}

void CAutoReleaseDocStructItemSortArray::AppendAll(CQDocStructItem* const* items, std::int64_t count) {
    if (count <= 0) return;
    const std::int64_t bytes = count * std::int64_t(sizeof *items);
    if (GetCount() > 0) return m_items.Append(items, bytes);
    auto* block = static_cast<BYTE*>(_MAllocMemory(std::size_t(bytes)));
    std::memcpy(block, items, std::size_t(bytes));
    m_items.AttachBlock(block, bytes);
}

void CAutoReleaseDocStructItemSortArray::SortItems() {
    auto* first = reinterpret_cast<CQDocStructItem**>(m_items.GetBlock());
    std::sort(first, first + GetCount(),
              [](const CQDocStructItem* a, const CQDocStructItem* b) { return CompareDocStructItems(a, b) < 0; });
}

CQDocStructInfo::~CQDocStructInfo() {
    if (m_rootItem) {
        m_rootItem->m_parent = nullptr;
        m_rootItem->Release();
    }
    m_categories->Release();
}

CQDocStructItem::~CQDocStructItem() {
    if (m_categoryBlock) m_categoryBlock->Release();
}

void CQDocStructItem::SetCategory(CQDocStructCategories* block, const WCHAR* text) {
    block->AddRef();
    if (m_categoryBlock) m_categoryBlock->Release();
    m_categoryBlock = block;
    m_category = text;
}
