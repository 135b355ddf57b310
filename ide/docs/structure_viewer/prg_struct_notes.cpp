// The notes the program-structure viewer keeps of its documents' outlines.
#include "ide/docs/structure_viewer/prg_struct_notes.h"

#include <algorithm>
#include <functional>

#include "base/doc_info_records.h"
#include "base/wstring.h"
#include "port/wide_crt.h"

namespace {

// A block holds this many notes, or a larger outline's notes alone.
constexpr std::size_t kBlockNotes = 4096;

// Most items are members without children: they are counted and noted without a call of their own. An
// outline is counted only when it does not fit into the room left in the last block.
std::size_t CountItems(const CQDocStructItem* item) {
    std::size_t count = 1;
    // The item itself is the starting one. A child without children adds one here, and only a
    // child with children costs a recursive call.
    for (std::int64_t i = 0, n = item->m_children.GetCount(); i < n; ++i) {
        const CQDocStructItem* child = item->m_children.GetAt(i);
        count += child->m_children.GetCount() == 0 ? 1 : CountItems(child);
    }
    return count;
}

}  // namespace

bool CPrgStructNote::IsPublic() const { return (flags & CQDocStructItem::kPublic) != 0; }

// Counts direct children only, stepping over each child's descendants by its span, so the cost
// grows with the children and not with the subtree.
std::int64_t CPrgStructNote::GetChildCount() const {
    std::int64_t count = 0;
    ForEachChild([&](const CPrgStructNote&) { ++count; });
    return count;
}

const CPrgStructNote* CPrgStructNotes::Add(const CQDocStructItem* root, std::int64_t docKey) {
    CPrgStructNote* first = nullptr;
    const CPrgStructNote* past = nullptr;
    if (!m_blocks.empty()) {
        first = m_blocks.back().notes.get() + m_used;
        // A failed attempt leaves m_used alone, so its partial notes are never counted. With 4000
        // of 4096 notes used, an outline of 200 fills 96 places, gets null and starts again in a
        // new block.
        past = Write(root, first, m_blocks.back().notes.get() + m_blocks.back().capacity);
    }
    if (!past) {
        const std::size_t count = CountItems(root);
        first = NewBlock(count);
        past = Write(root, first, first + count);
    }
    const auto count = std::size_t(past - first);
    // NewBlock has set m_used to 0 when the outline went to a new block, so the same addition
    // serves both cases.
    m_used += count;
    m_count += count;
    m_documents.push_back({first, docKey});
    return first;
}

void CPrgStructNotes::Clear() {
    m_blocks.clear();
    m_documents.clear();
    m_used = m_count = 0;
    m_texts.clear();
    // Number 0 must stay the empty text, because CategoryOf looks it up like any other number.
    m_textsByNumber.assign(1, kEmptyText);
    m_textNumbers.clear();
    m_lastNumber = 0;
    m_wide.clear();
}

std::int64_t CPrgStructNotes::DocKeyOf(const CPrgStructNote* note) const {
    // The blocks are separate allocations, and std::less orders pointers across them where the
    // built-in operator gives no guarantee.
    const std::less<const CPrgStructNote*> before;
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const CPrgStructNote* notes = m_blocks[b].notes.get();
        if (before(note, notes) || !before(note, notes + m_blocks[b].capacity)) continue;
        // The block's documents lie in it by address: the note's is the last that starts at or before it.
        const auto first = m_documents.begin() + std::ptrdiff_t(m_blocks[b].firstDocument);
        const auto last = b + 1 < m_blocks.size()
                              ? m_documents.begin() + std::ptrdiff_t(m_blocks[b + 1].firstDocument)
                              : m_documents.end();
        const auto after = std::upper_bound(first, last, note, [&](const CPrgStructNote* at, const Document& d) {
            return before(at, d.first);
        });
        // The root's span bounds the document's notes. With documents at places 0 (span 10) and 10
        // (span 5), place 12 belongs to the second, while the unused place 15 yields 0.
        if (after == first || !before(note, (after - 1)->first + (after - 1)->first->span)) return 0;
        return (after - 1)->key;
    }
    return 0;
}

CPrgStructNote* CPrgStructNotes::NewBlock(std::size_t count) {
    const std::size_t capacity = std::max(kBlockNotes, count);
    // The notes start uninitialised, so a field may be read only after Fill. The current document
    // count is the index Add's next entry will get, so Add must record the document after this
    // call.
    m_blocks.push_back({std::make_unique_for_overwrite<CPrgStructNote[]>(capacity), capacity, m_documents.size()});
    m_used = 0;
    return m_blocks.back().notes.get();
}

void CPrgStructNotes::Fill(CPrgStructNote& note, const CQDocStructItem* item) {
    note.name = item->m_name;
    note.comment = item->m_comment;
    const std::uint32_t number = IsEmptyText(item->m_category) ? 0 : KeepCategory(item->m_category);
    const auto id = std::uint64_t(item->m_elementId);
    // A negative id becomes a huge unsigned value and goes wide. Number 3 with id 5 packs as 3
    // shifted left by 48, plus 5.
    note.idAndText = number < kWideText && id < kIdMask ? std::uint64_t(number) << kIdBits | id
                                                        : KeepWide(item->m_elementId, number);
    note.span = 1;
    note.kindIndex = std::int16_t(item->m_kindIndex);
    note.iconIndex = std::int8_t(item->m_iconIndex);
    note.flags = std::uint8_t(item->m_flags);
}

CPrgStructNote* CPrgStructNotes::Write(const CQDocStructItem* item, CPrgStructNote* place, const CPrgStructNote* end) {
    if (place == end) return nullptr;
    Fill(*place, item);
    CPrgStructNote* next = place + 1;
    for (std::int64_t i = 0, n = item->m_children.GetCount(); i < n; ++i) {
        const CQDocStructItem* child = item->m_children.GetAt(i);
        if (child->m_children.GetCount() != 0)
            next = Write(child, next, end);
        else if (next != end)
            Fill(*next++, child);
        else
            return nullptr;
        if (!next) return nullptr;
    }
    // Replaces the 1 that Fill set, once the descendants are placed: an item with two childless
    // children gets span 3.
    place->span = std::uint32_t(next - place);
    return next;
}

std::uint64_t CPrgStructNotes::KeepWide(std::int64_t elementId, std::uint32_t textNumber) {
    m_wide.push_back({elementId, m_textsByNumber[textNumber]});
    return std::uint64_t(kWideText) << kIdBits | (m_wide.size() - 1);
}

std::uint32_t CPrgStructNotes::KeepCategory(const WCHAR* category) {
    if (m_lastNumber && wcscmp(category, m_textsByNumber[m_lastNumber]) == 0) return m_lastNumber;
    const std::u16string_view text(category);
    auto found = m_textNumbers.find(text);
    if (found == m_textNumbers.end()) {
        // A deque never moves its elements when it grows at the end, so the map's keys and the
        // stored pointers into these strings stay valid.
        const std::u16string& copy = m_texts.emplace_back(text);
        // The number is taken before the push below, so the first text gets 1, its index in
        // m_textsByNumber.
        found = m_textNumbers.emplace(std::u16string_view(copy), std::uint32_t(m_textsByNumber.size())).first;
        m_textsByNumber.push_back(copy.c_str());
    }
    m_lastNumber = found->second;
    return m_lastNumber;
}
