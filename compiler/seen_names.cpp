// CSeenNames: appending, cutting back and the positions of one name hash.
#include "compiler/seen_names.h"

#include "model/prg_element.h"

void CSeenNames::Append(CPrgElement* declaration) {
    m_byHash[declaration->GetNameHash()].push_back(GetCount());
    m_list.push_back(declaration);
}

void CSeenNames::CutBack(std::int64_t count) {
    // Positions were appended in order, so the last position of a hash is always the latest one.
    while (GetCount() > count) {
        auto found = m_byHash.find(m_list.back()->GetNameHash());
        found->second.pop_back();
        if (found->second.empty()) m_byHash.erase(found);
        m_list.pop_back();
    }
}

const std::vector<std::int64_t>& CSeenNames::PositionsOfHash(std::uint32_t hash) const {
    static const std::vector<std::int64_t> kNone;
    const auto found = m_byHash.find(hash);
    return found == m_byHash.end() ? kNone : found->second;
}
