// Finding the first unit of a text range that a scan must look at, eight units at a time where the
// processor has the instructions for it: the units of a program's lines that a scan only passes over
// cost a few instructions per eight. The units and ranges searched for are template arguments, so that
// each search is compiled with its own constants.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "port/win_types.h"

// The units from first to last, both included.
struct UNIT_RANGE {
    WCHAR first;
    WCHAR last;
};

// What a search looks for: units, and units in ranges.
template <WCHAR... Units>
struct UNITS {};
template <UNIT_RANGE... Ranges>
struct UNIT_RANGES {};

namespace unit_search {

template <UNIT_RANGE Range>
constexpr bool InRange(WCHAR c) {
    return static_cast<WCHAR>(c - Range.first) <= static_cast<WCHAR>(Range.last - Range.first);
}

#if defined(__SSE2__)
template <UNIT_RANGE Range>
__m128i InRange(__m128i block) {
    // Inside the range when the offset from its first unit, less its width, saturates to 0.
    const __m128i offset = _mm_sub_epi16(block, _mm_set1_epi16(static_cast<short>(Range.first)));
    const __m128i past = _mm_subs_epu16(offset, _mm_set1_epi16(static_cast<short>(Range.last - Range.first)));
    return _mm_cmpeq_epi16(past, _mm_setzero_si128());
}

// The bits of the wanted units of the block, two bits per unit as _mm_movemask_epi8 gives them.
template <WCHAR... Units, UNIT_RANGE... Ranges>
unsigned WantedBits(__m128i block, UNITS<Units...>, UNIT_RANGES<Ranges...>) {
    __m128i found = _mm_setzero_si128();
    ((found = _mm_or_si128(found, _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(Units))))), ...);
    ((found = _mm_or_si128(found, InRange<Ranges>(block))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(found));
}
#endif

template <WCHAR... Units, UNIT_RANGE... Ranges>
bool IsWanted(WCHAR c, UNITS<Units...>, UNIT_RANGES<Ranges...>) {
    return ((c == Units) || ...) || (InRange<Ranges>(c) || ...);
}

}  // namespace unit_search

// The first unit in [p, end) that is one of the units or lies in one of the ranges, or end.
template <typename Units, typename Ranges = UNIT_RANGES<>>
const WCHAR* FindFirstUnitOf(const WCHAR* p, const WCHAR* end) {
#if defined(__SSE2__)
    if (end - p >= 8) {
        for (; end - p >= 8; p += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (const unsigned bits = unit_search::WantedBits(block, Units{}, Ranges{}))
                return p + __builtin_ctz(bits) / 2;
        }
        if (p >= end) return end;
        // The last units, fewer than eight: the block that ends with them, without the units looked at.
        const WCHAR* const block = end - 8;
        const unsigned bits =
            unit_search::WantedBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)), Units{}, Ranges{}) >>
            (2 * (p - block));
        return bits ? p + __builtin_ctz(bits) / 2 : end;
    }
#endif
    for (; p < end; ++p)
        if (unit_search::IsWanted(*p, Units{}, Ranges{})) return p;
    return end;
}
