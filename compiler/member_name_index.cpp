// CMemberNameIndex: member positions by name hash per class, checked against the member group's change
// stamp on use.
#include "compiler/member_name_index.h"

#include <algorithm>
#include <vector>

#include "model/prg_element.h"
#include "model/prg_element_group.h"

void CMemberNameIndex::Build(const CPrgElementGroup* members, ClassIndex& index) {
    index.members = members;
    index.stamp = members ? members->GetChangeStamp() : 0;
    index.positions.clear();
    for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i)
        index.positions.emplace(members->GetAt(i)->GetNameHash(), i);
}

CPrgElement* CMemberNameIndex::Find(const CPrgElement* cls, const WCHAR* name, std::uint32_t hash,
                                    const std::function<bool(const CPrgElement*)>& accept) {
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    ClassIndex& index = m_classes[cls];
    if (index.members != members || index.stamp != (members ? members->GetChangeStamp() : 0)) Build(members, index);
    if (!members) return nullptr;
    std::vector<std::int64_t> named;
    const auto [begin, end] = index.positions.equal_range(hash);
    for (auto it = begin; it != end; ++it)
        if (members->GetAt(it->second)->HasName(name, hash)) named.push_back(it->second);
    std::sort(named.begin(), named.end());
    for (std::int64_t position : named)
        if (accept(members->GetAt(position))) return members->GetAt(position);
    return nullptr;
}
