// Link targets, the "doc://" grammar, the outline orders and the look-ups of loaded libraries.
#include "ide/docs/doc_links.h"

#include <algorithm>
#include <cstring>

#include "base/hashed_text.h"
#include "base/text_length.h"
#include "base/name_rules.h"
#include "base/string_sort_array.h"
#include "model/prg_doc_data_group.h"
#include "plugin_api/com_q_document.h"
#include "port/wide_crt.h"

namespace {

// Reads help link texts into four numbers, orders and searches outline items, and keeps the loaded
// documents of a project type findable. SetLoadedDocSource stores a document's path and key;
// AddDocument then reads both back through the entry and files it in the maps that the look-ups
// consult. Those maps hold bare pointers to entries owned by the documents vector. The search
// index and the items by id are built inside const methods at first use and kept, so the outlines
// must be complete by then.
constexpr WCHAR kDocLinkPrefix[] = u"doc://";
constexpr int kMaxLinkFields = 4;

// The key of the look-up by root item: module index + 1 in the high half, root name hash in the low.
std::uint64_t RootKey(std::int64_t moduleIndex, std::uint32_t nameHash) {
    // The index -1 (outside every module) becomes 0, which keeps sign bits out of the high half.
    // Module 2 with hash 0x10 gives 0x300000010.
    return (std::uint64_t(moduleIndex + 1) << 32) | nameHash;
}

int HexDigit(WCHAR c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The field first ... last trimmed of units up to U+0020, read as hexadecimal up to its first other unit.
std::uint64_t ReadHexField(const WCHAR* first, const WCHAR* last) {
    while (first < last && *first <= u' ') ++first;
    std::uint64_t value = 0;
    // Each digit moves the value up by four bits: "1A" gives 1 * 16 + 10 = 26. A field without
    // digits gives 0, and an overlong one keeps its low 64 bits.
    for (int digit; first < last && (digit = HexDigit(*first)) >= 0; ++first) value = value * 16 + digit;
    return value;
}

// The position in the table is the kind index, so a name cannot be inserted or moved without
// renumbering; entries 16 and 17 must match the two property kinds below.
const WCHAR* const kKindNames[] = {
    u"注释行",       u"语句",         u"包",       u"类",           u"系统全局类",   u"用户全局类",
    u"系统类",       u"用户类",       u"成员常量", u"局部常量",     u"成员变量",     u"属性成员变量",
    u"局部变量",     u"方法参数",     u"通常方法", u"静态方法",     u"属性读方法",   u"属性写方法",
    u"事件定义方法", u"事件接收方法", u"虚拟方法", u"全局静态方法", u"类型转换方法",
};

constexpr std::int32_t kPropertyReaderKind = 16;
constexpr std::int32_t kPropertyWriterKind = 17;

}  // namespace

bool ParseDocLink(const WCHAR* text, std::uint64_t* docKey, std::uint64_t* value, std::uint64_t* kind,
                  std::uint64_t* extra) {
    const std::size_t prefixLength = std::size(kDocLinkPrefix) - 1;
    if (!text || _wcsnicmp(text, kDocLinkPrefix, prefixLength) != 0) return false;
    std::uint64_t fields[kMaxLinkFields] = {};
    int count = 0;
    const WCHAR* piece = text + prefixLength;
    if (!*piece) return false;  // no field at all
    for (;;) {
        const WCHAR* end = piece;
        while (*end && *end != u'.') ++end;
        // A fifth field fails here, before any out pointer is written; the values are gathered in
        // fields for that reason.
        if (count == kMaxLinkFields) return false;
        fields[count++] = ReadHexField(piece, end);
        if (!*end) break;
        piece = end + 1;
    }
    std::uint64_t* outs[kMaxLinkFields] = {docKey, value, kind, extra};
    for (int i = 0; i < kMaxLinkFields; ++i)
        if (outs[i]) *outs[i] = fields[i];
    return true;
}

bool ParseDocLink(const WCHAR* text, CDocLinkTarget& target) {
    return ParseDocLink(text, &target.docKey, &target.value, &target.kind, &target.extra);
}

bool IsLinkAddress(const WCHAR* text) {
    const WCHAR* end = SkipAsciiIdentifier(text);
    return end && end > text && end[0] == u':' && end[1] == u'/' && end[2] == u'/';
}

const WCHAR* GetDocItemKindName(std::int32_t kindIndex) {
    return kindIndex >= 0 && kindIndex < std::int32_t(std::size(kKindNames)) ? kKindNames[kindIndex]
                                                                             : nullptr;
}

int CDocStructItemSortArray::Compare(CQDocStructItem* const* pA, CQDocStructItem* const* pB) const {
    return CompareDocStructItems(*pA, *pB);
}

int CDocStructItemSortArray2::Compare(CQDocStructItem* const* pA, CQDocStructItem* const* pB) const {
    const CQDocStructItem* a = *pA;
    const CQDocStructItem* b = *pB;
    if (m_byCategory)
        if (const int byCategory = CompareTextNoCase(a->m_category, b->m_category)) return byCategory;
    // A writer (17) ranks as a reader (16), so the accessors of a property meet under its name:
    // writer "Area" sorts before reader "Size", and a reader and writer of one name and category
    // compare equal.
    const auto group = [](std::int32_t kind) {
        return kind == kPropertyWriterKind ? kPropertyReaderKind : kind;
    };
    if (group(a->m_kindIndex) != group(b->m_kindIndex))
        return group(a->m_kindIndex) < group(b->m_kindIndex) ? -1 : 1;
    return CompareTextNoCase(a->m_name, b->m_name);
}

// Tests an item before its children and takes these in array order, so for a duplicate id an
// ancestor wins over its descendants and an earlier branch over a later one. FindItemById has to
// keep this order.
const CQDocStructItem* FindByData(const CQDocStructItem* item, std::int64_t elementId) {
    if (!item) return nullptr;
    if (item->m_elementId == elementId) return item;
    for (std::int64_t i = 0, n = item->m_children.GetCount(); i < n; ++i)
        if (const CQDocStructItem* found = FindByData(item->m_children.GetAt(i), elementId)) return found;
    return nullptr;
}

bool IsSameItem(const CQDocStructInfo* a, const CQDocStructInfo* b) {
    if (!a || !b || !(a->m_flags & CQDocStructInfo::kHasRootItem) ||
        !(b->m_flags & CQDocStructInfo::kHasRootItem) || !a->m_rootItem || !b->m_rootItem)
        return false;
    return a->m_rootItem->m_nameHash == b->m_rootItem->m_nameHash &&
           std::u16string_view(a->m_rootItem->m_name) == std::u16string_view(b->m_rootItem->m_name);
}

void InsertTextAt(CWString& target, std::int64_t position, const WCHAR* text) {
    if (IsEmptyText(text)) return;
    if (target.IsEmpty()) {
        target.Append(text);
        return;
    }
    const std::int64_t at = std::clamp<std::int64_t>(position, 0, target.GetLength());
    // Insert is given bytes, two per unit: position 3 becomes offset 6. In a text of 5 units,
    // position 99 was clamped to 5 above.
    target.Insert(at * 2, text, TextLength(text) * 2);  // in place, before the terminator at the latest
}

void SetLoadedDocSource(CComQDocument* document, const WCHAR* path, std::int64_t key, bool loaded) {
    if (!document) return;
    document->isSystem = loaded ? (document->isSystem | 1) : (document->isSystem & ~std::int64_t(1));
    document->path.Assign(IsEmptyText(path) ? u"" : path);
    document->hostValue = key;
}

CProjectInstanceInfoAutoReleaseDocImpl::~CProjectInstanceInfoAutoReleaseDocImpl() {
    for (std::int64_t i = 0, n = GetDocumentCount(); i < n; ++i)
        if (CComQDocument* document = GetDocumentAt(i)) document->Release();
}

CLoadedDocStructInfo::~CLoadedDocStructInfo() {
    if (outline) outline->Release();
    if (document) document->Release();
}

const CQDocStructItem* CLoadedDocStructInfo::Root() const {
    return outline && (outline->m_flags & CQDocStructInfo::kHasRootItem) ? outline->m_rootItem : nullptr;
}

std::int64_t CLoadedDocStructInfo::GetKey() const { return document ? document->hostValue : 0; }

const WCHAR* CLoadedDocStructInfo::GetPath() const {
    return document ? document->path.GetText() : kEmptyText;
}

const CQDocTypeRow* CLoadedDocStructInfo::GetTypeRow() const {
    return document ? document->GetDocTypeRow() : nullptr;
}

std::u16string FoldedPath(const WCHAR* path) {
    std::u16string folded(path ? path : u"");
    // Letters outside a to z keep their case. Storing and searching must both fold through here,
    // or FindDocByPath would miss its entries.
    for (char16_t& c : folded)
        if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
    return folded;
}

CLoadedLibraryInfo::~CLoadedLibraryInfo() {
    // The instance must let go of the group before it is destroyed, or it would keep a dangling
    // pointer. AttachDocDataGroup sets a group only when there is an instance.
    if (m_docDataGroup) {
        instance->SetDocDataGroup(nullptr);
        m_docDataGroup->Destroy();
    }
    // Cleared by hand so that the entries drop their references before the instance is released;
    // the member itself would be destroyed only after this body.
    documents.clear();
    if (instance) instance->Release();
}

void CLoadedLibraryInfo::AddDocument(std::unique_ptr<CLoadedDocStructInfo> entry) {
    // Taken before the move empties entry. The pointer survives growth of the vector, which moves
    // the owners and not the entries.
    CLoadedDocStructInfo* added = entry.get();
    documents.push_back(std::move(entry));
    // emplace leaves an existing key alone, so the first document with a given key or path stays
    // the one found. Key 0 and an empty path are not indexed.
    if (added->GetKey() != 0) m_docsByKey.emplace(added->GetKey(), added);
    if (!IsEmptyText(added->GetPath())) m_docsByPath.emplace(FoldedPath(added->GetPath()), added);
    // Entries with equal hashes are all kept here, and different names can share a hash, so a
    // caller still has to compare the names.
    if (const CQDocStructItem* root = added->Root())
        m_docsByRoot[RootKey(added->moduleIndex, root->m_nameHash)].push_back(added);
}

const std::vector<CLoadedDocStructInfo*>& CLoadedLibraryInfo::EntriesWithRootHash(
    std::int64_t moduleIndex, std::uint32_t nameHash) const {
    static const std::vector<CLoadedDocStructInfo*> kNone;
    const auto found = m_docsByRoot.find(RootKey(moduleIndex, nameHash));
    return found == m_docsByRoot.end() ? kNone : found->second;
}

const CLibSearchIndex& CLoadedLibraryInfo::SearchIndex() const {
    if (!m_searchIndexBuilt) {
        m_searchIndex.Assign(*this);
        m_searchIndexBuilt = true;
    }
    return m_searchIndex;
}

void CLoadedLibraryInfo::AttachDocDataGroup() {
    if (m_docDataGroup || !instance) return;
    for (const auto& entry : documents) {
        CPrgDocDataGroup* group = nullptr;
        if (entry->document && entry->document->CreateDocDataGroup(instance, &group) && group) {
            m_docDataGroup = group;
            instance->SetDocDataGroup(group);
            return;
        }
    }
}

CLoadedDocStructInfo* CLoadedLibraryInfo::FindDocByPath(const WCHAR* path) const {
    if (IsEmptyText(path)) return nullptr;
    const auto found = m_docsByPath.find(FoldedPath(path));
    return found == m_docsByPath.end() ? nullptr : found->second;
}

CLoadedDocStructInfo* CLoadedLibraryInfo::FindDocByKey(std::int64_t key) const {
    const auto found = m_docsByKey.find(key);
    return found == m_docsByKey.end() ? nullptr : found->second;
}

CLoadedDocStructInfo* CLoadedLibraryInfo::FindDocOfItem(const CQDocStructItem* item) const {
    return item ? FindDocByKey(item->GetOutlineDocument()) : nullptr;
}

const CQDocStructItem* CLoadedLibraryInfo::FindItemById(const CQDocStructItem* root,
                                                        std::int64_t elementId) const {
    if (!root) return nullptr;
    // added is true only at the first question about this root. The cache is keyed by the root's
    // address, so the outline must stay alive and unchanged while the cache is used.
    auto [found, added] = m_itemsById.try_emplace(root);
    auto& items = found->second;
    if (added) {  // in FindByData's order, the first item of an id kept
        std::vector<const CQDocStructItem*> stack{root};
        while (!stack.empty()) {
            const CQDocStructItem* item = stack.back();
            stack.pop_back();
            items.try_emplace(item->m_elementId, item);
            // Pushed last to first, so that the first child is popped next: of children A and B, B
            // goes on the stack before A, and A's whole subtree is visited before B.
            for (std::int64_t i = item->m_children.GetCount(); i-- > 0;)
                stack.push_back(item->m_children.GetAt(i));
        }
    }
    const auto item = items.find(elementId);
    return item == items.end() ? nullptr : item->second;
}

CQComInfo* CLoadedLibraryInfo::FindModuleOfFile(const WCHAR* path, std::int64_t* index) const {
    if (index) *index = -1;
    if (IsEmptyText(path)) return nullptr;
    for (std::int64_t i = 0; i < modules.GetCount(); ++i) {
        CQComInfo* module = modules.GetAt(i);
        if (module->files.Find(path) >= 0) {
            if (index) *index = i;
            return module;
        }
    }
    return nullptr;
}

CQComInfo* CLoadedLibraryInfo::FindModuleByPath(const WCHAR* path, std::int64_t* index) const {
    if (index) *index = -1;
    if (IsEmptyText(path)) return nullptr;
    const std::uint32_t hash = HashWideTextNoCase(path);
    for (std::int64_t i = 0; i < modules.GetCount(); ++i) {
        CQComInfo* module = modules.GetAt(i);
        // The hash rules out other paths cheaply, which needs pathHash to come from the same
        // caseless hash; the text comparison settles equal hashes.
        if (module->pathHash == hash && _wcsicmp(module->filePath.GetText(), path) == 0) {
            if (index) *index = i;
            return module;
        }
    }
    return nullptr;
}
