// The program-structure viewer's model: document records, the tree, item keys and the name search.
#include "ide/docs/structure_viewer/prg_struct_tree.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "base/string_sort_array.h"
#include "base/text_search.h"
#include "ide/shell/ide_messages.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/project_doc_list.h"

namespace {

enum StructureImage : std::int32_t { kImageRoot = 1 };

// Documents 0-50 %, package groups 50-100 %.
constexpr double kDocumentsShare = 50;

// Documents whose packages share one tree item: the root's name, the document type row and the
// library flag.
std::u16string PackageKey(const CQDocStructItem* root, const CQDocTypeRow* row, bool library) {
    std::u16string key(root->m_name);
    const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(row));
    key.push_back(u'\0');
    for (int shift = 0; shift < 64; shift += 16) key.push_back(char16_t((bits >> shift) & 0xFFFF));
    key.push_back(library ? u'1' : u'0');
    return key;
}

}  // namespace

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

    // The first record of each package key, so that a document finds its package without a scan.
    std::unordered_map<std::u16string, CPrgStructDocRecord*> packages;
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
        const auto [found, added] = packages.emplace(
            PackageKey(record->Root(), document->GetDocTypeRow(), record->library), record.get());
        if (!added) {
            record->packageItem = found->second->packageItem;
        } else if (!record->library) {
            record->packageItem = COutlineTreeInserter(m_tree, m_imageRecords, m_defaultImage, false)
                                      .InsertOutlineItem(record->imageRecord, m_rootItem, record->Root());
        }
        m_records.push_back(std::move(record));
    }
    GroupPackages(progress);
    m_tree.Expand(m_rootItem);
}

void CPrgStructTree::GroupPackages(CStateBarProgress& progress) {
    // Records by package item, in order, so that a group is gathered without a scan of all later ones.
    std::unordered_map<Handle, std::vector<CPrgStructDocRecord*>> groups;
    for (const auto& record : m_records)
        if (record->packageItem) groups[record->packageItem].push_back(record.get());
    const std::size_t count = m_records.size();
    for (std::size_t i = 0; i < count; ++i) {
        progress.Report(kDocumentsShare + double(std::int64_t(i * 50 / count)));
        const Handle item = m_records[i]->packageItem;
        if (!item) continue;
        const std::vector<CPrgStructDocRecord*>& group = groups[item];
        for (CPrgStructDocRecord* member : group) member->packageItem = 0;

        CUniqueStringArray categories;
        for (const CPrgStructDocRecord* member : group)
            CollectCategoryNames(member->library, member->Root(), categories);
        if (categories.GetCount() > 0) {
            const std::vector<Handle> folders = AddCategoryFolders(m_tree, item, categories);
            for (const CPrgStructDocRecord* member : group)
                COutlineTreeInserter(m_tree, m_imageRecords, m_defaultImage, member->library)
                    .AddChildren(member->imageRecord, member->Root(), item, categories, folders);
            m_tree.Expand(item);
        } else {
            for (const CPrgStructDocRecord* member : group)
                COutlineTreeInserter(m_tree, m_imageRecords, m_defaultImage, member->library)
                    .AddOutlineChildren(member->imageRecord, member->Root(), item);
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

bool CPrgStructTree::IsLibraryDocument(std::int64_t key, bool* found) const {
    const CComQDocument* document = key ? m_host.FindDocumentById(key) : nullptr;
    if (found) *found = document != nullptr;
    return document && (document->isSystem & 1) != 0;
}

std::vector<CPrgStructSearchMatch> CPrgStructTree::Search(const WCHAR* text) const {
    std::vector<CPrgStructSearchMatch> matches;
    if (IsEmptyText(text)) return matches;
    for (const auto& record : m_records) {
        bool found = false;
        if (!IsLibraryDocument(record->GetKey(), &found) && found)
            AddSearchMatches(record->Root(), text, matches);
    }
    if (matches.empty()) {
        matches.push_back({GetIdeMessageText(kMsgPrgStructNoMatch), nullptr});
        return matches;
    }
    std::stable_sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
        return CompareTextNoCase(a.text.c_str(), b.text.c_str()) < 0;
    });
    return matches;
}

void CPrgStructTree::AddSearchMatches(const CQDocStructItem* item, const WCHAR* text,
                                      std::vector<CPrgStructSearchMatch>& matches) const {
    std::vector<const CQDocStructItem*> stack{item};
    while (!stack.empty()) {
        const CQDocStructItem* at = stack.back();
        stack.pop_back();
        if (!at) continue;
        if (FindTextNoCase(at->m_name, text)) {
            std::u16string entry(at->m_name);
            if (const WCHAR* kind = at->m_kindIndex != -1 ? GetDocItemKindName(at->m_kindIndex) : nullptr) {
                entry += u" (";
                entry += kind;
                entry += u")";
            }
            matches.push_back({std::move(entry), at});
        }
        for (std::int64_t i = at->m_children.GetCount(); i-- > 0;) stack.push_back(at->m_children.GetAt(i));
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
