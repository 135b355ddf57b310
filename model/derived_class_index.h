// The index of a CPrgDocDataGroup by which FindDerivedClasses finds the classes that name a class as
// their base without walking every document.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element_group.h"

// Every class of the group's top groups with a base text, by that text, in document order.
struct CPrgDocDataGroup::DerivedClassIndex {
    struct Stamp {
        const CPrgDocData* data;
        std::uint64_t changeStamp;
    };
    std::vector<Stamp> stamps;
    // Each class with its place in the walk over the documents.
    using Entry = std::pair<std::int64_t, CPrgElement*>;
    std::unordered_map<std::u16string_view, std::vector<Entry>> byBase;

    bool Matches(const CPrgDocDataGroup& group) const {
        if (std::int64_t(stamps.size()) != group.GetCount()) return false;
        for (std::int64_t d = 0; d < group.GetCount(); ++d) {
            const CPrgDocData* data = group.GetAt(d).data;
            if (stamps[std::size_t(d)].data != data ||
                (data && stamps[std::size_t(d)].changeStamp != data->GetTopGroup().GetChangeStamp()))
                return false;
        }
        return true;
    }
};
