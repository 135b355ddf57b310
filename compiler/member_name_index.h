// CMemberNameIndex: the members of each class by name hash, built once per class and compile, so that
// look-ups of many names in one class stay linear in its size. An index notices a member group that
// changed (its change stamp moved) since it was built and builds itself again, so an editor may keep
// one between keystrokes.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "base/wstring.h"
#include "compiler/element_test_ref.h"

class CPrgElement;
class CPrgElementGroup;

class CMemberNameIndex {
public:
    // The first member of the class with the name that the filter accepts; null when none.
    CPrgElement* Find(const CPrgElement* cls, const WCHAR* name, std::uint32_t hash, CElementTestRef accept);
    // Drops every index (at the start of a compile).
    void Clear() { m_classes.clear(); }

private:
    struct ClassIndex {
        const CPrgElementGroup* members = nullptr;
        std::uint64_t stamp = 0;
        std::unordered_multimap<std::uint32_t, std::int64_t> positions;  // hash to member position
    };
    static void Build(const CPrgElementGroup* members, ClassIndex& index);

    std::unordered_map<const CPrgElement*, ClassIndex> m_classes;
};
