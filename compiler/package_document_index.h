// CPackageDocumentIndex: the documents of a compile by their package name, so that the class-prefix
// search of a "." chain looks only at the documents whose package its leading parts spell instead of
// every document for every chain. Built on first use, again when the group's size changed, and dropped
// at the start of a compile.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CPrgDocDataGroup;

class CPackageDocumentIndex {
public:
    // The group positions, ascending, of the documents whose package is name; null when there is none.
    const std::vector<std::int64_t>* DocumentsOf(const CPrgDocDataGroup& documents, const std::u16string& name);
    void Clear();

private:
    void Build(const CPrgDocDataGroup& documents);

    const CPrgDocDataGroup* m_group = nullptr;
    std::int64_t m_count = -1;
    std::unordered_map<std::u16string, std::vector<std::int64_t>> m_byPackage;
};
