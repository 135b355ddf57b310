// CLocalScopeIndex: declarations of each block by name hash, checked against the group's change stamp.
#include "compiler/local_scope_index.h"

#include <algorithm>

#include "base/prg_element_kind.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Blocks of at most this many elements are searched directly: a look-up reads a few neighbours, and no
// index is made for the many small blocks of branches and loops.
constexpr std::int64_t kDirectSearchSize = 16;

bool IsDeclaration(const CPrgElement* element) {
    return element->GetKind() == kPrgKindConstant || element->GetKind() == kPrgKindVariable;
}

// Where the search for a name starts: the statement an operand belongs to, or the element itself when it
// stands in a body; null when the place has no locals in view.
const CPrgElement* SearchStart(const CPrgElement* element) {
    if (element->IsInParentGroup0()) return element->GetGroup0ChainRoot();
    const CPrgElement* parent = element->GetParent();
    if (!parent || parent->GetKind() == kPrgKindClass || element->GetIndexInParent() != 1) return nullptr;
    return element;
}

CPrgElement* FindParameter(const CPrgElement* method, const WCHAR* name, std::uint32_t hash) {
    const CPrgElementGroup* parameters = method->GetChildGroupIfAny(0);
    for (std::int64_t i = 0, n = parameters ? parameters->GetCount() : 0; i < n; ++i)
        if (parameters->GetAt(i)->HasName(name, hash)) return parameters->GetAt(i);
    return nullptr;
}

}  // namespace

void CLocalScopeIndex::Clear() {
    m_groups.clear();
    for (RecentGroup& recent : m_recent) recent = {};
}

const CLocalScopeIndex::GroupIndex& CLocalScopeIndex::IndexOf(const CPrgElementGroup* group) {
    std::size_t slot = 0;
    while (slot < kRecentGroups && m_recent[slot].group != group) ++slot;
    RecentGroup found = slot < kRecentGroups ? m_recent[slot] : RecentGroup{group, &m_groups[group]};
    // The group moves to the front, the ones before it one place back (the last one drops out).
    const std::size_t moved = std::min(slot, kRecentGroups - 1);
    std::move_backward(m_recent, m_recent + moved, m_recent + moved + 1);
    m_recent[0] = found;
    GroupIndex* index = found.index;
    if (index->stamp == group->GetChangeStamp()) return *index;
    index->stamp = group->GetChangeStamp();
    index->declarations.clear();
    for (std::int64_t i = 0, n = group->GetCount(); i < n; ++i)
        if (IsDeclaration(group->GetAt(i))) index->declarations.push_back({group->GetAt(i)->GetNameHash(), i});
    std::sort(index->declarations.begin(), index->declarations.end());
    return *index;
}

CPrgElement* CLocalScopeIndex::FindDeclarationBefore(const CPrgElementGroup* group, std::int64_t position,
                                                     const WCHAR* name, std::uint32_t hash) {
    if (group->GetCount() <= kDirectSearchSize) {
        for (std::int64_t i = std::min(position, group->GetCount()) - 1; i >= 0; --i) {
            CPrgElement* candidate = group->GetAt(i);
            if (IsDeclaration(candidate) && candidate->HasName(name, hash)) return candidate;
        }
        return nullptr;
    }
    const std::vector<Declaration>& declarations = IndexOf(group).declarations;
    const auto first = std::lower_bound(declarations.begin(), declarations.end(), Declaration{hash, 0});
    for (auto it = std::lower_bound(first, declarations.end(), Declaration{hash, position}); it != first;) {
        CPrgElement* candidate = group->GetAt((--it)->position);
        if (candidate->HasName(name, hash)) return candidate;
    }
    return nullptr;
}

CPrgElement* CLocalScopeIndex::Find(const CPrgElement* element, const WCHAR* name, std::uint32_t hash) {
    for (const CPrgElement* s = SearchStart(element); s;) {
        const CPrgElementGroup* group = s->GetGroup();
        if (!group) return nullptr;
        if (CPrgElement* local = FindDeclarationBefore(group, group->IndexOf(s), name, hash)) return local;
        const CPrgElement* outer = group->GetParent();
        if (!outer) return nullptr;
        if (outer->GetKind() == kPrgKindMethod) return FindParameter(outer, name, hash);
        s = outer;
    }
    return nullptr;
}
