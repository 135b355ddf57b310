// CClassChainGuard: the classes one walk along a chain of base classes has met, so that a cycle of bases
// ends the walk. Chains are short: the first classes are kept in place and searched in turn, and only a
// longer chain takes a hash set, so that a name look-up through a class chain allocates nothing.
#pragma once

#include <cstddef>
#include <unordered_set>

class CPrgElement;

class CClassChainGuard {
public:
    // True the first time the class is met.
    bool FirstVisit(const CPrgElement* cls) {
        for (std::size_t i = 0; i < m_inPlaceCount; ++i)
            if (m_inPlace[i] == cls) return false;
        if (m_inPlaceCount < kInPlace) {
            m_inPlace[m_inPlaceCount++] = cls;
            return true;
        }
        return m_more.insert(cls).second;
    }

private:
    static constexpr std::size_t kInPlace = 16;
    const CPrgElement* m_inPlace[kInPlace];
    std::size_t m_inPlaceCount = 0;
    std::unordered_set<const CPrgElement*> m_more;
};
