// CSeenNames: the declarations already accepted within one reach of names (a class with its inherited
// members, then a method's parameters and blocks), in order, indexed by name hash so that each look-up
// costs only the declarations of its hash; the list is cut back when a block or method ends.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class CPrgElement;

class CSeenNames {
public:
    std::int64_t GetCount() const { return static_cast<std::int64_t>(m_list.size()); }
    CPrgElement* GetAt(std::int64_t position) const { return m_list[static_cast<std::size_t>(position)]; }
    void Append(CPrgElement* declaration);
    // Forgets the declarations from the position on.
    void CutBack(std::int64_t count);
    // The positions of the declarations whose name has the hash, earliest first.
    const std::vector<std::int64_t>& PositionsOfHash(std::uint32_t hash) const;

private:
    std::vector<CPrgElement*> m_list;
    std::unordered_map<std::uint32_t, std::vector<std::int64_t>> m_byHash;
};
