// CProjectBuildOrderArray: projects ordered by their build rank, ascending.
#pragma once

#include "base/sort_array.h"
#include "ide/solution/q_project.h"

class CProjectBuildOrderArray : public CSortArray<CQProject*> {
public:
    int Compare(CQProject* const* a, CQProject* const* b) const override {
        return CompareNumbers((*a)->GetBuildOrder(), (*b)->GetBuildOrder());
    }
    // At the end, unsorted: a run of appends is followed by Sort.
    void Append(CQProject* project) { m_items.Append(&project, sizeof(project)); }
};
