// The binary search of insert places and the Shell sort shared by every sorted array.
#include "base/sort_array.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {
// An aligned, zero-filled scratch element.
class ScratchElement {
public:
    explicit ScratchElement(std::int64_t size)
        : m_words(static_cast<std::size_t>(size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)) {}
    BYTE* Get() { return reinterpret_cast<BYTE*>(m_words.data()); }

private:
    std::vector<std::max_align_t> m_words;
};
}  // namespace

std::int64_t FindSortedPlace(const SortedElements& e, const void* candidate, EqualElement onEqual,
                             std::int64_t* pFound) {
    std::int64_t n = e.count;
    if (n == 0 || e.CompareWith(candidate, 0) < 0) return 0;
    if (e.CompareWith(candidate, n - 1) > 0) return n;
    std::int64_t lo = 0, hi = n - 1;
    while (lo <= hi) {
        std::int64_t mid = lo + (hi - lo) / 2;
        int r = e.CompareWith(candidate, mid);
        if (r < 0) {
            hi = mid - 1;
        } else if (r > 0) {
            lo = mid + 1;
        } else if (onEqual == EqualElement::kStop) {
            if (pFound) *pFound = mid;
            return -1;
        } else if (onEqual == EqualElement::kInsertBefore) {
            return mid;  // before this equal element, not necessarily the first of its run
        } else {
            lo = mid + 1;
            if (lo > hi || e.CompareWith(candidate, lo) != 0) return lo;
        }
    }
    return lo;
}

std::int64_t InsertSortedElement(CMMem& items, const SortedElements& elements, const void* candidate,
                                 EqualElement onEqual) {
    // A null candidate stands for a zero element; one inside the array is copied out, because the
    // insert may move the block.
    const auto* bytes = static_cast<const BYTE*>(candidate);
    bool inside = bytes && bytes >= elements.data && bytes < elements.At(elements.count);
    ScratchElement copy(!candidate || inside ? elements.elementSize : 0);
    if (inside) std::memcpy(copy.Get(), candidate, static_cast<std::size_t>(elements.elementSize));
    if (!candidate || inside) candidate = copy.Get();
    std::int64_t place = FindSortedPlace(elements, candidate, onEqual, nullptr);
    if (place >= 0) items.Insert(place * elements.elementSize, candidate, elements.elementSize);
    return place;
}

void ShellSortElements(const SortedElements& e) {
    if (e.count < 2) return;
    const auto size = static_cast<std::size_t>(e.elementSize);
    ScratchElement value(e.elementSize);
    BYTE* v = value.Get();
    for (std::int64_t gap = e.count / 2; gap >= 1; gap /= 2) {
        for (std::int64_t i = gap; i < e.count; ++i) {
            std::memcpy(v, e.At(i), size);
            std::int64_t j = i - gap;
            for (; j >= 0 && e.compare(e.owner, v, e.At(j)) < 0; j -= gap)
                std::memcpy(e.At(j + gap), e.At(j), size);
            std::memcpy(e.At(j + gap), v, size);
        }
    }
}
