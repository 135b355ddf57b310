// The name block of the program-structure viewer's search.
#include "ide/docs/structure_viewer/prg_struct_name_index.h"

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
        std::vector<const CQDocStructItem*> stack;  // one walk's pending items, reused for every outline
        for (const CQDocStructItem* root : m_roots) AddOutline(root, stack);
        m_filled = true;
    }
    return m_entries;
}

void CPrgStructNameIndex::AddOutline(const CQDocStructItem* root,
                                     std::vector<const CQDocStructItem*>& stack) {
    stack.assign(1, root);
    while (!stack.empty()) {
        const CQDocStructItem* at = stack.back();
        stack.pop_back();
        if (!at) continue;
        m_entries.push_back({at, std::uint32_t(m_names.size()), at->m_kindIndex});
        m_names.append(at->m_name).push_back(u'\0');
        for (std::int64_t i = at->m_children.GetCount(); i-- > 0;) stack.push_back(at->m_children.GetAt(i));
    }
}
