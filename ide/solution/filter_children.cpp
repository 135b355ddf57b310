// The child list of a solution-tree node and its name index.
#include "ide/solution/filter_children.h"

#include <utility>

#include "ide/solution/q_filter.h"

CFilterChildren::~CFilterChildren() = default;

void CFilterChildren::Append(std::unique_ptr<CQFilter> child) {
    // The own index takes the new last child; the subtree indexes above change with it.
    if (m_own) (*m_own)[child->GetName()].push_back({static_cast<std::uint32_t>(m_items.size()), child->GetKind()});
    m_items.push_back(std::move(child));
    DropBelow();
    for (CQFilter* above = m_owner.GetParent(); above; above = above->GetParent()) above->m_children.DropBelow();
}

void CFilterChildren::Exchange(CFilterChildren& other) {
    std::swap(m_items, other.m_items);
    Changed();
    other.Changed();
}

void CFilterChildren::Changed() {
    m_own.reset();
    DropBelow();
    for (CQFilter* above = m_owner.GetParent(); above; above = above->GetParent()) above->m_children.DropBelow();
}

const CFilterChildren::NameIndex& CFilterChildren::Own() const {
    if (!m_own) {
        m_own = std::make_unique<NameIndex>();
        for (std::size_t i = 0; i < m_items.size(); ++i)
            (*m_own)[m_items[i]->GetName()].push_back({static_cast<std::uint32_t>(i), m_items[i]->GetKind()});
    }
    return *m_own;
}

const CFilterChildren::NameIndex& CFilterChildren::Below() const {
    if (!m_below) {
        m_below = std::make_unique<NameIndex>();
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const CFilterChildren& grandchildren = m_items[i]->m_children;
            const auto position = static_cast<std::uint32_t>(i);
            for (const NameIndex* names : {&grandchildren.Own(), &grandchildren.Below()})
                for (const auto& [name, places] : *names) {
                    std::vector<Place>& holders = (*m_below)[name];
                    if (holders.empty() || holders.back().position != position)
                        holders.push_back({position, m_items[i]->GetKind()});
                }
        }
    }
    return *m_below;
}

std::int64_t CFilterChildren::FindOwn(const WCHAR* name, int kind, const CQFilter* skip) const {
    const NameIndex& own = Own();
    const auto found = own.find(std::u16string_view(name));
    if (found == own.end()) return -1;
    for (const Place& place : found->second)
        if ((kind == CQFilter::kAnyKind || place.kind == kind) && m_items[place.position].get() != skip)
            return place.position;
    return -1;
}

CQFilter* CFilterChildren::FindInSubtree(const WCHAR* name, int kind, const CQFilter* skip) const {
    const std::int64_t own = FindOwn(name, kind, skip);
    if (own >= 0) return m_items[static_cast<std::size_t>(own)].get();
    const NameIndex& below = Below();
    const auto holders = below.find(std::u16string_view(name));
    if (holders == below.end()) return nullptr;
    for (const Place& holder : holders->second)
        if (CQFilter* found = m_items[holder.position]->m_children.FindInSubtree(name, kind, skip)) return found;
    return nullptr;
}
