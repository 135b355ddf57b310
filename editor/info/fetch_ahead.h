// Walks over a long document's declarations: each element, its name and its attribute records lie far
// apart in memory, and waiting for them one after the other is most of such a walk's time. The walk asks
// for the elements kFetchAhead places on, and for the name and records of those halfway there, whose
// element has come in by then, so that the waits overlap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "model/prg_element.h"
#include "model/prg_element_group.h"

inline constexpr std::int64_t kFetchAhead = 8;

inline void FetchElement(const CPrgElement& e) {
    constexpr std::size_t kCacheLine = 64;
    const char* bytes = reinterpret_cast<const char*>(&e);
    for (std::size_t offset = 0; offset < sizeof e; offset += kCacheLine) __builtin_prefetch(bytes + offset);
}

inline void FetchNameAndAttributes(const CPrgElement& e) {
    __builtin_prefetch(e.GetName());
    if (e.GetAttributeCount() > 0) __builtin_prefetch(e.GetAttributeAt(0));
}

// Before a walk of the group from its start: its first elements.
inline void FetchGroupStart(const CPrgElementGroup& group) {
    for (std::int64_t i = 0, n = std::min(group.GetCount(), kFetchAhead); i < n; ++i) FetchElement(*group.GetAt(i));
}

// What the walk will read of the element kFetchAhead places after index and of the one halfway there.
inline void FetchAhead(const CPrgElementGroup& group, std::int64_t index) {
    const std::int64_t count = group.GetCount();
    if (index + kFetchAhead < count) FetchElement(*group.GetAt(index + kFetchAhead));
    if (index + kFetchAhead / 2 < count) FetchNameAndAttributes(*group.GetAt(index + kFetchAhead / 2));
}

