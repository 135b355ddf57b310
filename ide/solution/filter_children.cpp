// The child list of a solution-tree node and its name index.
#include "ide/solution/filter_children.h"

#include <utility>

#include "ide/solution/q_filter.h"

// Defined here, where CQFilter is a complete type, as destroying the list of unique_ptr requires.
CFilterChildren::~CFilterChildren() = default;

void CFilterChildren::Append(std::unique_ptr<CQFilter> child) {
    // The own index takes the new last child; the subtree indexes above change with it.
    if (m_own) m_own->Add(child->GetName(), {static_cast<std::uint32_t>(m_items.size()), child->GetKind()});
    // Must follow the index update above, which takes the old size as the new child's position.
    m_items.push_back(std::move(child));
    DropSubtree();
    for (CQFilter* above = m_owner.GetParent(); above; above = above->GetParent())
        above->m_children.DropSubtree();
}

void CFilterChildren::Exchange(CFilterChildren& other) {
    // Only the lists change places; each object keeps its owner, so the ancestors of both nodes
    // have to drop their indexes.
    std::swap(m_items, other.m_items);
    Changed();
    other.Changed();
}

void CFilterChildren::Changed() {
    m_own.reset();
    DropSubtree();
    for (CQFilter* above = m_owner.GetParent(); above; above = above->GetParent())
        above->m_children.DropSubtree();
}

const CFilterChildren::NameIndex& CFilterChildren::Own() const {
    if (!m_own) {
        m_own = std::make_unique<NameIndex>();
        for (std::size_t i = 0; i < m_items.size(); ++i)
            m_own->Add(m_items[i]->GetName(), {static_cast<std::uint32_t>(i), m_items[i]->GetKind()});
    }
    return *m_own;
}

const CFilterChildren::SubtreeIndex& CFilterChildren::Subtree() const {
    if (!m_subtree) {
        auto subtree = std::make_unique<SubtreeIndex>();
        // All direct children go in before any deeper filter, which makes a search prefer the
        // nearer match among equal names in this node.
        for (const auto& child : m_items) subtree->Add(child->GetName(), {child.get(), child->GetKind()});
        // The recursion builds and keeps the index of each child too, so after an edit only the
        // changed node and its ancestors are rebuilt.
        for (const auto& child : m_items)
            child->m_children.Subtree().ForEach(
                [&](std::u16string_view name, std::span<const Match> matches) {
                    for (const Match& match : matches) subtree->Add(name, match);
                });
        subtree->Finish();
        m_subtree = std::move(subtree);
    }
    return *m_subtree;
}

std::int64_t CFilterChildren::FindOwn(std::u16string_view name, int kind, const CQFilter* skip) const {
    const NameIndex& own = Own();
    // Names may repeat: with "a" at positions 0 and 3 and skip at 0, the result is 3.
    const Place* found = own.FindFirst(name, [&](const Place& place) {
        return (kind == CQFilter::kAnyKind || place.kind == kind) && m_items[place.position].get() != skip;
    });
    return found ? std::int64_t(found->position) : -1;
}

CQFilter* CFilterChildren::FindInSubtree(const WCHAR* name, int kind, const CQFilter* skip) const {
    // Only skip itself is passed over; filters below it can still match.
    for (const Match& match : Subtree().Find(name))
        if ((kind == CQFilter::kAnyKind || match.kind == kind) && match.filter != skip) return match.filter;
    return nullptr;
}
