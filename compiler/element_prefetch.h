// Asking for the memory of elements a walk over the program is about to read. Once a program outgrows
// the cache every element, child group and compiling data is a miss, and a walk that waits for each in
// turn spends its time waiting: asked for ahead, the misses overlap with the work on the elements before.
#pragma once

#include <cstdint>

#include "model/prg_element.h"
#include "model/prg_element_group.h"

// An object's first cache line (reference count, kind, child groups or element list) and its last (an
// element's compiling data).
template <typename T>
void PrefetchEnds(const T* object) {
    const char* start = reinterpret_cast<const char*>(object);
    __builtin_prefetch(start, 1);
    __builtin_prefetch(start + sizeof(T) - 1);
}

inline void PrefetchElement(const CPrgElement* element) { PrefetchEnds(element); }

inline void PrefetchElementAt(const CPrgElementGroup& group, std::int64_t index) {
    if (index < group.GetCount()) PrefetchElement(group.GetAt(index));
}

// The child group objects of an element about to be visited.
inline void PrefetchChildGroups(const CPrgElement* element) {
    for (int which = 0; which < 2; ++which)
        if (const CPrgElementGroup* group = element->GetChildGroupIfAny(which)) PrefetchEnds(group);
}

// An element's compiling data (its first line), once the element itself is at hand.
inline void PrefetchCompilingData(const CPrgElement* element) {
    if (const CPrgElementCompilingData* data = element->GetCompilingData()) __builtin_prefetch(data);
}
