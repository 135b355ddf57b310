// Ordering of the export's source-file records and the way from an outline item to its document.
#include "base/doc_info_records.h"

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
