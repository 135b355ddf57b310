// The index of a CPrgDocDataGroup's top-level classes, by name for the class look-up and by base text
// for FindDerivedClasses, so that neither walks every document per question. Made on first use and
// dropped when documents are added or removed; made again when the change stamp of one of the
// documents' top groups moved (a class added, removed or renamed, a base text changed).
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/prg_doc_data_group.h"

struct CPrgDocDataGroup::ClassIndex {
    // A class, its place in the walk over the documents' top groups and its document's position.
    struct Entry {
        std::int64_t place;
        std::int64_t document;
        CPrgElement* element;
        bool operator<(const Entry& other) const { return place < other.place; }
    };
    using List = std::vector<Entry>;

    std::unordered_map<std::u16string_view, List> byName;
    std::unordered_map<std::u16string_view, List> byBase;  // classes with a base text
    std::vector<std::uint64_t> stamps;                     // each document's top-group change stamp
    std::uint64_t topGroupChanges = 0;                     // CountTopGroupChanges() when last found current

    // The classes of that name (or base text), in document order; an empty list when there is none.
    const List& Named(const WCHAR* name) const { return Find(byName, name); }
    const List& Deriving(const WCHAR* baseText) const { return Find(byBase, baseText); }

    void Build(const CPrgDocDataGroup& group);
    // The index still describes the group's documents; records the top-group change count when so.
    bool IsCurrent(const CPrgDocDataGroup& group);

private:
    static const List& Find(const std::unordered_map<std::u16string_view, List>& map, const WCHAR* key);
};
