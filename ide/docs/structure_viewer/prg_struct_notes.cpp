// The notes the program-structure viewer keeps of its documents' outlines.
#include "ide/docs/structure_viewer/prg_struct_notes.h"

#include <algorithm>

#include "base/doc_info_records.h"
#include "base/wstring.h"
#include "port/wide_crt.h"

namespace {

// A block holds this many notes, or a larger outline's notes alone.
constexpr std::size_t kBlockNotes = 4096;

// Most items are members without children: they are counted and noted without a call of their own.
std::size_t CountItems(const CQDocStructItem* item) {
    std::size_t count = 1;
    for (std::int64_t i = 0, n = item->m_children.GetCount(); i < n; ++i) {
        const CQDocStructItem* child = item->m_children.GetAt(i);
        count += child->m_children.GetCount() == 0 ? 1 : CountItems(child);
    }
    return count;
}

}  // namespace

bool CPrgStructNote::IsPublic() const { return (flags & CQDocStructItem::kPublic) != 0; }

std::int64_t CPrgStructNote::GetChildCount() const {
    std::int64_t count = 0;
    ForEachChild([&](const CPrgStructNote&) { ++count; });
    return count;
}

const CPrgStructNote* CPrgStructNotes::Add(const CQDocStructItem* root, std::int64_t docKey) {
    CPrgStructNote* first = Room(CountItems(root));
    Write(root, docKey, first);
    return first;
}

void CPrgStructNotes::Clear() {
    m_blocks.clear();
    m_used = m_capacity = m_count = 0;
    m_texts.clear();
    m_textCopies.clear();
    m_lastCopy = nullptr;
}

CPrgStructNote* CPrgStructNotes::Room(std::size_t count) {
    if (m_used + count > m_capacity) {
        m_capacity = std::max(kBlockNotes, count);
        m_blocks.push_back(std::make_unique_for_overwrite<CPrgStructNote[]>(m_capacity));
        m_used = 0;
    }
    CPrgStructNote* room = m_blocks.back().get() + m_used;
    m_used += count;
    m_count += count;
    return room;
}

void CPrgStructNotes::Fill(CPrgStructNote& note, const CQDocStructItem* item, std::int64_t docKey) {
    note.name = item->m_name;
    note.comment = item->m_comment;
    note.category = IsEmptyText(item->m_category) ? kEmptyText : KeepCategory(item->m_category);
    note.elementId = item->m_elementId;
    note.docKey = docKey;
    note.span = 1;
    note.kindIndex = std::int16_t(item->m_kindIndex);
    note.iconIndex = std::int8_t(item->m_iconIndex);
    note.flags = std::uint8_t(item->m_flags);
}

CPrgStructNote* CPrgStructNotes::Write(const CQDocStructItem* item, std::int64_t docKey,
                                        CPrgStructNote* place) {
    Fill(*place, item, docKey);
    CPrgStructNote* next = place + 1;
    for (std::int64_t i = 0, n = item->m_children.GetCount(); i < n; ++i) {
        const CQDocStructItem* child = item->m_children.GetAt(i);
        if (child->m_children.GetCount() == 0)
            Fill(*next++, child, docKey);
        else
            next = Write(child, docKey, next);
    }
    place->span = std::uint32_t(next - place);
    return next;
}

const WCHAR* CPrgStructNotes::KeepCategory(const WCHAR* category) {
    if (m_lastCopy && wcscmp(category, m_lastCopy) == 0) return m_lastCopy;
    const std::u16string_view text(category);
    auto found = m_textCopies.find(text);
    if (found == m_textCopies.end()) {
        const std::u16string& copy = m_texts.emplace_back(text);
        found = m_textCopies.emplace(std::u16string_view(copy), copy.c_str()).first;
    }
    m_lastCopy = found->second;
    return m_lastCopy;
}
