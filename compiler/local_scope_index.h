// CLocalScopeIndex: the local constant, variable or parameter a name denotes at a place in a method body,
// found through per-group indexes of declarations by name hash, so that resolving every name of a pass
// stays linear in the size of the bodies.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/wstring.h"

class CPrgElement;
class CPrgElementGroup;

class CLocalScopeIndex {
public:
    // The declaration visible at the element's place, the same answer as CPrgElement::FindLocalInScope:
    // the nearest constant or variable with the name declared before it in its block or an enclosing one,
    // else the method's first parameter with the name; null when none.
    CPrgElement* Find(const CPrgElement* element, const WCHAR* name, std::uint32_t hash);
    // Drops every index (at the start of a compile).
    void Clear();

private:
    // A declaration of the group: its name's hash and its position.
    struct Declaration {
        std::uint32_t hash;
        std::int64_t position;
        bool operator<(const Declaration& other) const {
            return hash != other.hash ? hash < other.hash : position < other.position;
        }
    };
    struct GroupIndex {
        std::uint64_t stamp = 0;
        std::vector<Declaration> declarations;  // by hash, then ascending position
    };
    // The group's index, built again when the group changed since it was built.
    const GroupIndex& IndexOf(const CPrgElementGroup* group);
    // The last constant or variable with the name placed before the position in the group.
    CPrgElement* FindDeclarationBefore(const CPrgElementGroup* group, std::int64_t position,
                                       const WCHAR* name, std::uint32_t hash);

    // A look-up visits the few blocks around one place, one after another: the groups asked for last,
    // the latest first, are found without the map (its nodes stay where they are as it grows).
    static constexpr std::size_t kRecentGroups = 4;
    struct RecentGroup {
        const CPrgElementGroup* group = nullptr;
        GroupIndex* index = nullptr;
    };
    RecentGroup m_recent[kRecentGroups];
    std::unordered_map<const CPrgElementGroup*, GroupIndex> m_groups;
};
