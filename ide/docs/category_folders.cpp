// The category folders of a catalogue tree's package and class items.
#include "ide/docs/category_folders.h"

#include <algorithm>

#include "base/doc_info_records.h"
#include "base/name_rules.h"

namespace {

enum FolderImage : std::int32_t { kImageFolder = 2, kImageOpenFolder = 3 };

// The largest size_t, which cannot be an index into the names; it also ends the walk along the
// owners in PlaceNames.
constexpr std::size_t kNoOwner = ~std::size_t(0);

}  // namespace

void CCategoryFolders::Clear() {
    m_names.clear();
    m_folders.clear();
    m_placed = false;
}

void CCategoryFolders::Add(std::u16string_view name) {
    // Inserting at the lower bound keeps the names sorted and without repeats, which PlaceNames
    // and FolderOf both depend on.
    const auto at = std::lower_bound(m_names.begin(), m_names.end(), name);
    if (at == m_names.end() || *at != name) {
        m_names.insert(at, name);
        // Only a name that is really new makes the owners and texts out of date.
        m_placed = false;
    }
}

std::u16string_view CCategoryFolders::DottedCategory(std::u16string_view text) {
    const WCHAR* const end = text.data() + text.size();
    // The name must reach the end of the text; one that stops earlier gives an empty view.
    return !text.empty() && SkipDottedNameInRange(text.data(), end) == end ? text : std::u16string_view();
}

void CCategoryFolders::AddCategory(std::u16string_view category) {
    for (std::size_t dot = category.find(u'.'); dot != std::u16string_view::npos;
         dot = category.find(u'.', dot + 1))
        Add(category.substr(0, dot));
    Add(category);
}

void CCategoryFolders::PlaceNames() {
    m_owners.clear();
    m_texts.resize(m_names.size());
    for (const std::u16string_view name : m_names) {
        // The owner is on the prefix chain of the name before it, as the names are sorted.
        std::size_t owner = kNoOwner;
        // For a, a.b, a.b.c, a.d the last name starts at a.b.c, moves to its owner a.b and then to
        // a, which fits. Its owner is a and its folder text is d.
        for (std::size_t at = m_owners.empty() ? kNoOwner : m_owners.size() - 1; at != kNoOwner;
             at = m_owners[at]) {
            const std::u16string_view text = m_names[at];
            // The dot test keeps ab from going under a, and the size test makes sure there is a
            // unit to look at.
            if (text.size() < name.size() && name.starts_with(text) && name[text.size()] == u'.') {
                owner = at;
                break;
            }
        }
        // The owner is pushed only after this line, so the size of m_owners is the index of the
        // current name. The 1 skips the dot.
        m_texts[m_owners.size()].assign(owner == kNoOwner ? name : name.substr(m_names[owner].size() + 1));
        m_owners.push_back(owner);
    }
    m_placed = true;
}

void CCategoryFolders::AddFolders(CCatalogueTree& tree, CCatalogueTree::Handle parent) {
    if (!m_placed) PlaceNames();
    // Handles belong to one tree and parent, so the folders are made anew even when the owners and
    // texts are kept.
    m_folders.clear();
    // An owner sorts before its names, so its folder already has a handle when a name below it
    // needs one.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        m_folders.push_back(tree.Insert(m_owners[i] == kNoOwner ? parent : m_folders[m_owners[i]],
                                        m_texts[i].c_str(), kImageFolder, kImageOpenFolder, false, 0, false));
}

CCatalogueTree::Handle CCategoryFolders::FolderOf(std::u16string_view category) const {
    if (category.empty() || m_folders.empty()) return 0;
    // The index may be left from an earlier set of names, so it is checked against the size and
    // the name before it is used.
    if (m_foundIndex >= m_names.size() || m_names[m_foundIndex] != category) {
        const auto at = std::lower_bound(m_names.begin(), m_names.end(), category);
        if (at == m_names.end() || *at != category) return 0;
        m_foundIndex = std::size_t(at - m_names.begin());
    }
    return m_folders[m_foundIndex];
}
