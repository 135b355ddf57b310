// The document index of the build-message mapper.
#include "compiler/source_doc_index.h"

#include "compiler/debug_info_records.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "port/wide_crt.h"

// Build records one entry per document in group order, so entry i of the index stands for document
// i of the group. FindElement relies on this pairing: it matches names against the index alone and
// then takes the live data from the group at the same position.
void CSourceDocIndex::Build(const CPrgDocDataGroup& documents) {
    m_entries.clear();
    m_entries.reserve(static_cast<std::size_t>(documents.GetCount()));
    for (std::int64_t i = 0; i < documents.GetCount(); ++i) {
        const CDocNameKey key(documents.GetAt(i).path);
        Entry& entry = m_entries.emplace_back();
        if (!IsEmptyText(key.name)) entry.name.Assign(key.name);
        entry.hash = key.hash;
    }
}

CPrgElement* CSourceDocIndex::FindElement(const CPrgDocDataGroup& documents, const WCHAR* name,
                                          std::uint32_t nameHash, std::uint64_t id) const {
    if (static_cast<std::int64_t>(m_entries.size()) != documents.GetCount()) return nullptr;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (entry.hash != nameHash || entry.name.IsEmpty() || _wcsicmp(entry.name.GetText(), name) != 0)
            continue;
        // The first matching name settles the search: when that document has no data or lacks the
        // id, the result is null even if a later document has the same name.
        const CPrgDocData* document = documents.GetAt(static_cast<std::int64_t>(i)).data;
        return document ? document->FindElementById(id) : nullptr;
    }
    return nullptr;
}
