// Describing every class of a document in turn, as the help site does, meets each class far off in
// memory in a large project, and waits for it first thing. Each class's description therefore asks,
// in stages over the calls, for what the descriptions of the elements after it in its group read first:
// the elements three steps on, the extras, names and member groups of those two steps on, and the
// attribute records, member arrays and base texts of the next step's elements. A description of one
// class alone asks for a few lines in vain.
#pragma once

#include <algorithm>
#include <cstdint>

#include "editor/info/fetch_ahead.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

// Elements per step: a class and the blank line after it, and half of the next.
inline constexpr std::int64_t kFollowingStep = 3;

inline void FetchFollowingElements(const CPrgElement& element) {
    const CPrgElementGroup* group = element.GetGroup();
    const std::int64_t index = group ? group->IndexOf(&element) : -1;
    if (index < 0) return;
#pragma GCC unroll 3
    for (int stage = 0; stage < kStages; ++stage) {
        const std::int64_t first = index + 1 + (kStages - 1 - stage) * kFollowingStep;
        FetchStageOf(*group, stage, first, first + kFollowingStep);
    }
    for (std::int64_t i = index + 1, end = std::min(index + 1 + kFollowingStep, group->GetCount()); i < end; ++i)
        __builtin_prefetch(group->GetAt(i)->GetValueText());
}
