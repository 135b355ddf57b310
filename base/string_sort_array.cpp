// Sorted text arrays: binary-search inserts and look-ups, Shell sort and duplicate removal.
#include "base/string_sort_array.h"

#include "port/wide_crt.h"

namespace {
// Keeps text pointers in order by handing them to the shared binary search and Shell sort.
// Elements packs the pointer block with CompareItems, which calls back the array's virtual
// Compare, so a derived class changes the order of searches, inserts and sorts alike. Searches
// give right answers only while the texts are in that order.
const WCHAR* OrEmpty(const WCHAR* text) { return text ? text : kEmptyText; }

// Elements are the text pointers of the array; the candidate is a pointer to a text pointer.
int CompareItems(const void* owner, const void* a, const void* b) {
    // Both arguments are addresses of text pointers, which is why the searches pass &text and not
    // text.
    return static_cast<const CMStringSortArray*>(owner)->Compare(*static_cast<const WCHAR* const*>(a),
                                                                 *static_cast<const WCHAR* const*>(b));
}
}  // namespace

int CompareTextUnits(const WCHAR* a, const WCHAR* b) {
    int r = wcscmp(OrEmpty(a), OrEmpty(b));
    // wcscmp promises only a sign; this reduces it to -1, 0 or 1.
    return (r > 0) - (r < 0);
}

int CompareTextNoCase(const WCHAR* a, const WCHAR* b) { return _wcsicmp(OrEmpty(a), OrEmpty(b)); }

SortedElements CMStringSortArray::Elements() const {
    return SortedElements{m_texts.GetBlock(), m_texts.GetCount(), CMPtrArray::kItemSize, &CompareItems, this};
}

std::int64_t CMStringSortArray::InsertSorted(const WCHAR* text, bool afterEqual) {
    std::int64_t place = FindSortedPlace(
        Elements(), &text, afterEqual ? EqualElement::kInsertAfter : EqualElement::kInsertBefore, nullptr);
    m_texts.InsertCopyAt(place, text);
    return place;
}

std::int64_t CMStringSortArray::InsertUnique(const WCHAR* text, std::int64_t* pIndex) {
    std::int64_t found = -1;
    std::int64_t place = FindSortedPlace(Elements(), &text, EqualElement::kStop, &found);
    if (place >= 0) m_texts.InsertCopyAt(place, text);
    // The search sets found only when it returns -1, so exactly one of the two holds the index.
    if (pIndex) *pIndex = place >= 0 ? place : found;
    return place;
}

std::int64_t CMStringSortArray::Find(const WCHAR* text) const {
    std::int64_t found = -1;
    FindSortedPlace(Elements(), &text, EqualElement::kStop, &found);
    return found;
}

std::int64_t CMStringSortArray::FindFirst(const WCHAR* text) const {
    // Find may land anywhere in a run of equals: in b, b, b it gives 1, and the loop walks back to
    // 0. An absent text gives -1, which skips the loop.
    std::int64_t i = Find(text);
    while (i > 0 && Compare(text, GetAt(i - 1)) == 0) --i;
    return i;
}

std::int64_t CMStringSortArray::FindLast(const WCHAR* text) const {
    std::int64_t i = Find(text);
    while (i >= 0 && i + 1 < GetCount() && Compare(text, GetAt(i + 1)) == 0) ++i;
    return i;
}

// Needed after texts are changed through Texts(), which does not keep the order.
void CMStringSortArray::Sort() { ShellSortElements(Elements()); }

void CMStringSortArray::SortUnique() {
    Sort();
    // Sorting makes equal texts neighbours. Going from the end, a removal shifts only items
    // already visited, and the first of each run stays.
    for (std::int64_t i = GetCount() - 1; i >= 1; --i)
        if (Compare(GetAt(i), GetAt(i - 1)) == 0) m_texts.FreeRange(i, 1);
}

bool CMStringSortArray::IsEqual(const CMStringSortArray& other) const {
    if (GetCount() != other.GetCount()) return false;
    for (std::int64_t i = 0, n = GetCount(); i < n; ++i)
        if (Compare(GetAt(i), other.GetAt(i)) != 0) return false;
    return true;
}
