// The name block of the program-structure viewer's search.
#include "ide/docs/structure_viewer/prg_struct_name_index.h"

#include <string>
#include <utility>

#include "base/doc_info_records.h"

void CPrgStructNameIndex::Reset(std::vector<const CQDocStructItem*> roots) {
    m_roots = std::move(roots);
    m_filled = false;
    m_names.clear();
    m_entries.clear();
}

const std::vector<CPrgStructNameIndex::Entry>& CPrgStructNameIndex::GetEntries() {
    if (!m_filled) {
        // Sized first: growing blocks of megabytes by doubling touches twice the memory.
        std::size_t items = 0, units = 0;
        for (const CQDocStructItem* root : m_roots)
            WalkOutline(root, m_stack, [&](const CQDocStructItem* item) {
                ++items;
                units += std::char_traits<char16_t>::length(item->m_name) + 1;
            });
        m_entries.reserve(items);
        m_names.reserve(units);
        for (const CQDocStructItem* root : m_roots)
            WalkOutline(root, m_stack, [&](const CQDocStructItem* item) {
                m_entries.push_back({item, std::uint32_t(m_names.size()), item->m_kindIndex});
                m_names.append(item->m_name).push_back(u'\0');
            });
        m_filled = true;
    }
    return m_entries;
}

template <typename Visit>
void CPrgStructNameIndex::WalkOutline(const CQDocStructItem* root, std::vector<const CQDocStructItem*>& stack,
                                      Visit visit) {
    stack.assign(1, root);
    while (!stack.empty()) {
        const CQDocStructItem* at = stack.back();
        stack.pop_back();
        if (!at) continue;
        visit(at);
        for (std::int64_t i = at->m_children.GetCount(); i-- > 0;) stack.push_back(at->m_children.GetAt(i));
    }
}
