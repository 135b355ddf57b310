// CMemberNameIndex: member positions by name hash per class, checked against the member group's change
// stamp on use.
#include "compiler/member_name_index.h"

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
                                    CElementTestRef accept) {
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    ClassIndex& index = m_classes[cls];
    if (index.members != members || index.stamp != (members ? members->GetChangeStamp() : 0)) Build(members, index);
    if (!members) return nullptr;
    // The members of the name in the order of the group: mostly there is one, so each round looks for the
    // next position among the hash's entries rather than sorting them into a list.
    const auto [begin, end] = index.positions.equal_range(hash);
    for (std::int64_t after = -1;;) {
        std::int64_t next = -1;
        for (auto it = begin; it != end; ++it)
            if (it->second > after && (next < 0 || it->second < next) && members->GetAt(it->second)->HasName(name, hash))
                next = it->second;
        if (next < 0) return nullptr;
        if (accept(members->GetAt(next))) return members->GetAt(next);
        after = next;
    }
}
