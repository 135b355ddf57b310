// The documents of a compile by package name.
#include "compiler/package_document_index.h"

#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"

// The returned list belongs to the index and is valid until the next rebuild or Clear.
const std::vector<std::int64_t>* CPackageDocumentIndex::DocumentsOf(const CPrgDocDataGroup& documents,
                                                                   const std::u16string& name) {
    // Only the group's address and size are compared. Documents exchanged or renamed at an equal
    // count go unnoticed until Clear.
    if (m_group != &documents || m_count != documents.GetCount()) Build(documents);
    const auto found = m_byPackage.find(name);
    return found == m_byPackage.end() ? nullptr : &found->second;
}

void CPackageDocumentIndex::Clear() {
    // No group has a null address, so the next look-up rebuilds.
    m_group = nullptr;
    m_count = -1;
    m_byPackage.clear();
}

void CPackageDocumentIndex::Build(const CPrgDocDataGroup& documents) {
    m_byPackage.clear();
    m_group = &documents;
    m_count = documents.GetCount();
    for (std::int64_t d = 0; d < m_count; ++d) {
        const CPrgDocData* document = documents.GetAt(d).data;
        const WCHAR* package = document ? document->GetPackageName() : nullptr;
        // Documents without data or with an empty package name are left out.
        if (package && *package) m_byPackage[package].push_back(d);
    }
}
