// The category folders of a catalogue tree's package and class items.
#include "ide/docs/category_folders.h"

#include <algorithm>

#include "base/doc_info_records.h"
#include "base/name_rules.h"

namespace {

enum FolderImage : std::int32_t { kImageFolder = 2, kImageOpenFolder = 3 };

constexpr std::size_t kNoOwner = ~std::size_t(0);

}  // namespace

void CCategoryFolders::Clear() {
    m_names.clear();
    m_folders.clear();
}

void CCategoryFolders::Add(std::u16string_view name) {
    const auto at = std::lower_bound(m_names.begin(), m_names.end(), name);
    if (at == m_names.end() || *at != name) m_names.insert(at, name);
}

std::u16string_view CCategoryFolders::DottedCategory(std::u16string_view text) {
    const WCHAR* const end = text.data() + text.size();
    return !text.empty() && SkipDottedNameInRange(text.data(), end) == end ? text : std::u16string_view();
}

void CCategoryFolders::AddCategory(std::u16string_view category) {
    for (std::size_t dot = category.find(u'.'); dot != std::u16string_view::npos;
         dot = category.find(u'.', dot + 1))
        Add(category.substr(0, dot));
    Add(category);
}

void CCategoryFolders::AddFolders(CCatalogueTree& tree, CCatalogueTree::Handle parent) {
    m_folders.clear();
    m_owners.clear();
    for (const std::u16string_view name : m_names) {
        // The owner is on the prefix chain of the name before it, as the names are sorted.
        std::size_t owner = kNoOwner;
        for (std::size_t at = m_owners.empty() ? kNoOwner : m_owners.size() - 1; at != kNoOwner;
             at = m_owners[at]) {
            const std::u16string_view text = m_names[at];
            if (text.size() < name.size() && name.starts_with(text) && name[text.size()] == u'.') {
                owner = at;
                break;
            }
        }
        m_text.assign(owner == kNoOwner ? name : name.substr(m_names[owner].size() + 1));
        m_folders.push_back(tree.Insert(owner == kNoOwner ? parent : m_folders[owner], m_text.c_str(),
                                        kImageFolder, kImageOpenFolder, false, 0, false));
        m_owners.push_back(owner);
    }
}

CCatalogueTree::Handle CCategoryFolders::FolderOf(std::u16string_view category) const {
    if (category.empty() || m_folders.empty()) return 0;
    const auto at = std::lower_bound(m_names.begin(), m_names.end(), category);
    return at != m_names.end() && *at == category ? m_folders[std::size_t(at - m_names.begin())] : 0;
}
