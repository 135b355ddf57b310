// Copying the few units of a short name or token: moves of a fixed size that may overlap, so that a copy
// of up to eight units makes no call.
#pragma once

#include <cstdint>
#include <cstring>

#include "port/win_types.h"

inline constexpr std::int64_t kMaxFewUnits = 8;

// Copies n units, 0 to kMaxFewUnits; writes nothing past them. Always inline: a call would cost about
// what the copy does, and a caller that copies many pieces in one function is past the inliner's limit.
[[gnu::always_inline]] inline void CopyFewUnits(WCHAR* to, const WCHAR* from, std::int64_t n) {
    if (n >= 4) {
        std::memcpy(to, from, 4 * sizeof(WCHAR));
        std::memcpy(to + n - 4, from + n - 4, 4 * sizeof(WCHAR));
    } else if (n >= 2) {
        std::memcpy(to, from, 2 * sizeof(WCHAR));
        std::memcpy(to + n - 2, from + n - 2, 2 * sizeof(WCHAR));
    } else if (n == 1) {
        to[0] = from[0];
    }
}
