// The set of the open solution's filters and entries, for validity checks of the solution view's items
// over a whole pass.
#pragma once

#include <algorithm>
#include <vector>

#include "ide/solution/q_filter.h"
#include "ide/solution_view/solution_view.h"

// Every filter below the root and every entry of the open solution, with whether it is a project.
class CSolutionView::ObjectSet {
public:
    explicit ObjectSet(const CQFilter& root) : m_root(&root) {
        AddBelow(root);
        for (std::vector<const void*>* list : {&m_filters, &m_projects, &m_entries})
            std::sort(list->begin(), list->end());
    }

    bool IsValid(const CSolutionTreeItemData& data) const {
        switch (data.kind) {
            case kItemSolution:
                return data.ObjectAs<const CQFilter>() == m_root;
            case kItemProject:
                return Holds(m_projects, data.ObjectAs<const void>());
            case kItemFolder:
            case kItemModuleFolder:
                return Holds(m_filters, data.ObjectAs<const void>());
            case kItemDocument:
                return Holds(m_entries, data.ObjectAs<const void>());
            default:
                return true;
        }
    }

private:
    // Sorted arrays rather than hash sets: one allocation each, which keeps a pass over a large
    // solution cheap.
    static bool Holds(const std::vector<const void*>& list, const void* object) {
        return std::binary_search(list.begin(), list.end(), object);
    }

    void AddBelow(const CQFilter& filter) {
        for (std::int64_t i = 0; i < filter.GetDocFileCount(); ++i) m_entries.push_back(filter.GetDocFileAt(i));
        for (std::int64_t i = 0; i < filter.GetChildCount(); ++i) {
            const CQFilter* child = filter.GetChildAt(i);
            m_filters.push_back(child);
            if (child->GetKind() == CQFilter::kKindProject) m_projects.push_back(child);
            AddBelow(*child);
        }
    }

    const CQFilter* m_root;
    std::vector<const void*> m_filters, m_projects, m_entries;
};
