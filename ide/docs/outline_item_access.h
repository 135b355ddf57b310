// What the catalogue trees read of an outline item, as free functions, so that the code that fills a
// tree serves both the outline items and the structure viewer's notes of them (which give the same
// functions for theirs). The category is read through a reader object the code is given: the notes keep
// theirs as a number in their store, whose reader they give (see prg_struct_notes.h).
#pragma once

#include <cstdint>

#include "base/doc_info_records.h"

inline const WCHAR* OutlineName(const CQDocStructItem& item) { return item.m_name; }
struct COutlineCategoryReader {
    const WCHAR* operator()(const CQDocStructItem& item) const { return item.m_category; }
};
inline std::int32_t OutlineKind(const CQDocStructItem& item) { return item.m_kindIndex; }
inline std::int32_t OutlineIcon(const CQDocStructItem& item) { return item.m_iconIndex; }
inline bool OutlineIsPublic(const CQDocStructItem& item) { return (item.m_flags & CQDocStructItem::kPublic) != 0; }
inline std::int64_t OutlineChildCount(const CQDocStructItem& item) { return item.m_children.GetCount(); }
// Calls visit(child) for the item's children in list order.
template <typename Visit>
void ForEachOutlineChild(const CQDocStructItem& item, Visit visit) {
    for (std::int64_t i = 0, n = item.m_children.GetCount(); i < n; ++i) visit(*item.m_children.GetAt(i));
}
