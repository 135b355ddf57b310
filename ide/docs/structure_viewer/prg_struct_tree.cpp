// The program-structure viewer's model: document records, the tree, item keys and the name search.
#include "ide/docs/structure_viewer/prg_struct_tree.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "base/string_sort_array.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/project_doc_list.h"

namespace {

enum StructureImage : std::int32_t { kImageRoot = 1 };

// Documents 0-50 %, package groups 50-100 %.
constexpr double kDocumentsShare = 50;

}  // namespace

// Own documents whose packages share one tree item have the same root name and document type row: the
// groups of each root name hash and row, by index.
class CPrgStructPackageIndex {
public:
    std::vector<std::size_t>& Candidates(const CQDocStructItem* root, const CQDocTypeRow* row) {
        return m_groups[{root->m_nameHash, row}];
    }

private:
    struct Key {
        std::uint32_t nameHash;
        const CQDocTypeRow* row;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.row) ^ (std::size_t(key.nameHash) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<Key, std::vector<std::size_t>, KeyHash> m_groups;
};

// The documents of one package item, in record order, and the index of its first record.
struct CPrgStructTree::PackageGroup {
    Handle item;
    std::size_t firstRecord;
    std::vector<CPrgStructDocRecord*> members;
};

CPrgStructDocRecord::~CPrgStructDocRecord() {
    if (outline) outline->Release();
}

void CPrgStructTree::Build(CProjectInstanceInfoSimpleImpl& documents) {
    CWString text;
    CStateBarProgress progress(m_host.GetStateBar(), FormatIdeMessage(text, kMsgPrgStructAnalysing));
    progress.Report(0);
    m_images.Clear();
    m_defaultImage = m_images.AddBaseImages() ? 0 : -1;
    m_imageCount = m_defaultImage == 0 ? 5 : 0;
    m_rootItem =
        m_tree.Insert(0, GetIdeMessageText(kMsgPrgStructRootText), kImageRoot, kImageRoot, true, 0, false);

    // Package groups in the order of their first records, and the groups by package key. A class-library
    // document gets no package item: it shares one only with other library documents, which have none.
    std::vector<PackageGroup> groups;
    CPrgStructPackageIndex groupsByKey;
    const std::int64_t count = documents.GetDocumentCount();
    for (std::int64_t i = 0; i < count; ++i) {
        progress.Report(double(std::int64_t(i * 50 / count)));
        CComQDocument* document = documents.GetDocumentAt(i);
        if (!document) continue;
        CQDocStructInfo* outline = nullptr;
        if (!document->GetStructInfo(&outline, 0) || !outline) continue;
        auto record = std::make_unique<CPrgStructDocRecord>();
        record->outline = outline;
        if (!record->Root() || record->GetKey() == 0 || m_host.FindDocumentById(record->GetKey()) != document)
            continue;  // the record releases the outline
        record->library = (document->isSystem & 1) != 0;
        record->imageRecord = FindOrAddImageRecord(m_images, m_imageRecords, m_imageCount, *document);
        if (!record->library) AddToPackageGroup(*record, document->GetDocTypeRow(), groups, groupsByKey);
        m_records.push_back(std::move(record));
    }
    GroupPackages(groups, progress);
    m_tree.Expand(m_rootItem);
    std::vector<const CQDocStructItem*> ownRoots;
    for (const auto& record : m_records)
        if (!record->library) ownRoots.push_back(record->Root());
    m_nameIndex.Reset(std::move(ownRoots));
}

void CPrgStructTree::AddToPackageGroup(CPrgStructDocRecord& record, const CQDocTypeRow* row,
                                       std::vector<PackageGroup>& groups,
                                       CPrgStructPackageIndex& groupsByKey) {
    const CQDocStructItem* root = record.Root();
    std::vector<std::size_t>& candidates = groupsByKey.Candidates(root, row);
    for (std::size_t index : candidates) {
        PackageGroup& group = groups[index];
        if (std::u16string_view(group.members.front()->Root()->m_name) == std::u16string_view(root->m_name)) {
            record.packageItem = group.item;
            group.members.push_back(&record);
            return;
        }
    }
    record.packageItem = COutlineTreeInserter(m_tree, m_imageRecords, m_defaultImage, false)
                             .InsertOutlineItem(record.imageRecord, m_rootItem, root);
    candidates.push_back(groups.size());
    groups.push_back({record.packageItem, m_records.size(), {&record}});
}

void CPrgStructTree::GroupPackages(std::vector<PackageGroup>& groups, CStateBarProgress& progress) {
    const std::size_t count = m_records.size();
    for (PackageGroup& group : groups) {
        progress.Report(kDocumentsShare + double(std::int64_t(group.firstRecord * 50 / count)));
        for (CPrgStructDocRecord* member : group.members) member->packageItem = 0;
        CUniqueStringArray categories;
        for (const CPrgStructDocRecord* member : group.members)
            CollectCategoryNames(false, member->Root(), categories);
        const COutlineTreeInserter inserter(m_tree, m_imageRecords, m_defaultImage, false);
        if (categories.GetCount() > 0) {
            const std::vector<Handle> folders = AddCategoryFolders(m_tree, group.item, categories);
            for (const CPrgStructDocRecord* member : group.members)
                inserter.AddChildren(member->imageRecord, member->Root(), group.item, categories, folders);
            m_tree.Expand(group.item);
        } else {
            for (const CPrgStructDocRecord* member : group.members)
                inserter.AddOutlineChildren(member->imageRecord, member->Root(), group.item);
        }
    }
}

bool CPrgStructTree::GetOutlineItemKey(const CQDocStructItem* item, CPrgStructItemInfo& key) {
    key = {};
    if (!item) return false;
    const std::int64_t docKey = item->GetOutlineDocument();
    if (docKey == 0 || item->m_elementId == 0) return false;
    key.docKey = std::uint64_t(docKey);
    key.elementId = std::uint64_t(item->m_elementId);
    return true;
}

bool CPrgStructTree::GetItemKey(Handle item, CPrgStructItemInfo& key, CWString* path) const {
    key = {};
    if (path) path->Assign(u"");
    if (!item || item == m_rootItem) return false;
    const CCatalogueTree::Item& record = m_tree.Get(item);
    if (const CQDocStructItem* outlineItem = ItemOf(record)) return GetOutlineItemKey(outlineItem, key);
    if (!path || !record.parent) return false;
    AppendFolderPath(item, *path);
    return true;
}

void CPrgStructTree::AppendFolderPath(Handle item, CWString& path) const {
    std::vector<Handle> chain;  // from the item up to the topmost item below the root item
    for (Handle at = item; at && at != m_rootItem; at = m_tree.GetParent(at)) chain.push_back(at);
    for (std::size_t i = chain.size(); i-- > 0;) {
        path.Append(reinterpret_cast<const WCHAR*>(m_tree.Get(chain[i]).text.c_str()));
        if (i == 0) break;
        path.Append(i + 1 == chain.size() ? u"/" : u".");
    }
}

CPrgStructTree::Handle CPrgStructTree::FindTreeItem(Handle start, std::uint64_t docKey,
                                                    std::uint64_t elementId) const {
    std::vector<Handle> stack{start};
    while (!stack.empty()) {
        const Handle item = stack.back();
        stack.pop_back();
        CPrgStructItemInfo key;
        if (item && GetOutlineItemKey(ItemOf(m_tree.Get(item)), key) && key.docKey == docKey &&
            key.elementId == elementId)
            return item;
        const std::vector<Handle>& children = m_tree.GetChildren(item);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return 0;
}

std::vector<CPrgStructSearchMatch> CPrgStructTree::Search(const WCHAR* text) const {
    std::vector<CPrgStructSearchMatch> matches;
    if (IsEmptyText(text)) return matches;
    AddSearchMatches(text, matches);
    if (matches.empty()) matches.push_back({GetIdeMessageText(kMsgPrgStructNoMatch), nullptr});
    return matches;
}

void CPrgStructTree::AddSearchMatches(const WCHAR* text, std::vector<CPrgStructSearchMatch>& matches) const {
    std::vector<std::uint32_t> found;
    m_nameIndex.FindNames(text, found);
    matches.reserve(found.size());
    const std::vector<CPrgStructNameIndex::Entry>& entries = m_nameIndex.GetEntries();
    for (const std::uint32_t index : found) {
        const CPrgStructNameIndex::Entry& entry = entries[index];
        std::u16string line;
        CPrgStructNameIndex::AppendLine(line, m_nameIndex.GetName(entry), entry.kindIndex);
        matches.push_back({std::move(line), entry.item});
    }
}

std::int64_t CPrgStructTree::GetVisibleItemIndex(Handle item) const {
    std::int64_t index = 0;
    std::vector<Handle> stack(m_tree.GetChildren(0).rbegin(), m_tree.GetChildren(0).rend());
    while (!stack.empty()) {
        const Handle at = stack.back();
        stack.pop_back();
        if (at == item) return index;
        ++index;
        if (m_tree.Get(at).expanded)
            stack.insert(stack.end(), m_tree.GetChildren(at).rbegin(), m_tree.GetChildren(at).rend());
    }
    return -1;
}

CPrgStructTree::Handle CPrgStructTree::GetVisibleItemAt(std::int64_t position) const {
    Handle last = 0;
    std::int64_t index = 0;
    std::vector<Handle> stack(m_tree.GetChildren(0).rbegin(), m_tree.GetChildren(0).rend());
    while (!stack.empty()) {
        const Handle at = stack.back();
        stack.pop_back();
        if (index++ == position) return at;
        last = at;
        if (m_tree.Get(at).expanded)
            stack.insert(stack.end(), m_tree.GetChildren(at).rbegin(), m_tree.GetChildren(at).rend());
    }
    return last;
}
