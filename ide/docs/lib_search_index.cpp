// The find page's index: built at the first search after a catalogue rebuild, read at every search.
#include "ide/docs/lib_search_index.h"

#include <algorithm>

#include "base/string_sort_array.h"
#include "ide/docs/doc_links.h"
#include "ide/docs/lib_manual_search.h"

namespace {

// Turns the outlines of a library's documents into sorted match lines kept in one text block. A
// depth-first walk records items with the two parts of their line, a sorted index array fixes the
// order, and only then is the block written, so an entry's start is simply the block's length at
// that moment. Line joins the two parts again.
struct Walked {
    std::u16string name, rest;
    const CQDocStructItem* item;
    const CLoadedDocStructInfo* document;
};

void WalkItems(const CQDocStructItem* item, const CQDocStructItem* parent,
               const CLoadedDocStructInfo* document, std::vector<Walked>& walked) {
    std::u16string rest;
    AppendMatchLineRest(item, parent, rest);
    walked.push_back({item->m_name, std::move(rest), item, document});
    const auto& children = item->m_children;
    for (std::int64_t i = 0; i < children.GetCount(); ++i)
        WalkItems(children.GetAt(i), item, document, walked);
}

}  // namespace

void CLibSearchIndex::Assign(const CLoadedLibraryInfo& library) {
    std::vector<Walked> walked;
    for (const auto& entry : library.documents)
        if (const CQDocStructItem* root = entry->Root()) WalkItems(root, nullptr, entry.get(), walked);
    std::vector<std::u16string> lines;
    lines.reserve(walked.size());
    for (const Walked& one : walked) lines.push_back(one.name + one.rest);
    std::vector<std::size_t> order(walked.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only indices move, so the strings and the walk records stay where they are; stability leaves
    // equal lines in walk order.
    std::stable_sort(order.begin(), order.end(), [&lines](std::size_t a, std::size_t b) {
        return CompareTextNoCase(lines[a].c_str(), lines[b].c_str()) < 0;
    });
    m_text.clear();
    m_entries.clear();
    m_entries.reserve(order.size());
    for (std::size_t i : order) {
        const Walked& one = walked[i];
        m_entries.push_back(
            {one.item, one.document, m_text.size(), std::uint32_t(one.name.size()), one.item->m_kindIndex});
        m_text.append(one.name).push_back(u'\0');
        m_text.append(one.rest).push_back(u'\0');
    }
}

std::u16string CLibSearchIndex::Line(const Entry& entry) const {
    const WCHAR* name = Name(entry);
    std::u16string line(name, entry.nameLength);
    // The + 1 steps over the NUL after the name: a name of 5 units has its rest at offset 6 from
    // start.
    line.append(name + entry.nameLength + 1);
    return line;
}
