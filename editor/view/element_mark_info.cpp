#include "editor/view/element_mark_info.h"

std::int64_t CPrgElementMarkInfoArray::Insert(const CPrgElementMarkInfo& record, bool afterEqual) {
    const std::int64_t n = GetCount();
    std::int64_t lo = 0, hi = n;  // binary search for the first id above (afterEqual) or not below
    while (lo < hi) {
        const std::int64_t mid = (lo + hi) / 2;
        const int order = Compare(GetAt(mid), record);
        if (order < 0 || (afterEqual && order == 0)) lo = mid + 1;
        else hi = mid;
    }
    m_records.Insert(lo * std::int64_t(sizeof record), &record, sizeof record);
    return lo;
}
