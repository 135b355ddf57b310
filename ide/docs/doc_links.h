// The IDE's side of the document outlines of loaded class libraries: link targets and the "doc://"
// link grammar, the two orders of outline items, the records of one project type's loaded libraries
// (CLoadedLibraryInfo with its CLoadedDocStructInfo entries) and their look-ups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/doc_info_records.h"
#include "base/qcom_info.h"
#include "base/sort_array.h"
#include "base/wstring.h"
#include "ide/docs/lib_search_index.h"
#include "plugin_api/project_doc_list.h"

class CComQDocument;
class CPrgDocDataGroup;
struct CQDocTypeRow;

// What a help link or a history entry names: {document key, value, kind, extra}.
struct CDocLinkTarget {
    std::uint64_t docKey = 0;
    std::uint64_t value = 0;
    std::uint64_t kind = 0;
    std::uint64_t extra = 0;

    bool operator==(const CDocLinkTarget&) const = default;
};

// Values and kinds of link targets.
inline constexpr std::uint64_t kModuleListValue = 0x1000000;   // document key 0: the module list page
inline constexpr std::uint64_t kFirstModuleValue = 0x1000001;  // + module index: a module's page
inline constexpr std::uint64_t kLastBookmarkValue = 0xFFFFFF;  // 1 to this: a bookmark of the page
inline constexpr std::uint64_t kDescriptionPageKind = 0x1000;  // from here: pages that are no outline item
enum DocLinkAction : std::uint64_t {
    kLinkOpenSource = 1,
    kLinkLocateInManual = 2,
    kLinkHelpManual = 3,
    kLinkBack = 4,
    kLinkForward = 5,
    kLinkRelatedSamples = 6,
    kLinkAddModule = 7,
};

// Reads "doc://" followed by one to four "."-separated hexadecimal fields (trimmed of units up to
// U+0020; reading stops at the first other unit). False, with nothing written, for anything else.
// Every out pointer may be null.
bool ParseDocLink(const WCHAR* text, std::uint64_t* docKey, std::uint64_t* value, std::uint64_t* kind,
                  std::uint64_t* extra);
bool ParseDocLink(const WCHAR* text, CDocLinkTarget& target);

// True when the text begins with an ASCII identifier directly followed by "://" (an address a link may
// open).
bool IsLinkAddress(const WCHAR* text);

// The name of an outline kind index (0 to 22); null for any other index.
const WCHAR* GetDocItemKindName(std::int32_t kindIndex);

// Merged member lists: kind index, then name without ASCII case.
class CDocStructItemSortArray : public CSortArray<CQDocStructItem*> {
public:
    int Compare(CQDocStructItem* const* pA, CQDocStructItem* const* pB) const override;
    void Append(CQDocStructItem* item) { m_items.Append(&item, sizeof item); }
};

// The help site's order: optionally the category first (without case), then the kind index with
// property writers counted as readers, then the name without case.
class CDocStructItemSortArray2 : public CSortArray<CQDocStructItem*> {
public:
    explicit CDocStructItemSortArray2(bool byCategory) : m_byCategory(byCategory) {}
    int Compare(CQDocStructItem* const* pA, CQDocStructItem* const* pB) const override;

private:
    bool m_byCategory;
};

// The item itself when it has the element id, else the first match depth-first; null when none.
const CQDocStructItem* FindByData(const CQDocStructItem* item, std::int64_t elementId);
// Both outlines have a root, and the roots have the same name hash and exactly the same name.
bool IsSameItem(const CQDocStructInfo* a, const CQDocStructInfo* b);

// Inserts text at a unit position of target (clamped to its length); into an empty target the text
// is appended. An empty text changes nothing.
void InsertTextAt(CWString& target, std::int64_t position, const WCHAR* text);

// Marks a document as loaded by the library manual: its loaded flag (bit 0 of isSystem), its source
// path (empty for a null path) and its document key.
void SetLoadedDocSource(CComQDocument* document, const WCHAR* path, std::int64_t key, bool loaded);

// The project instance of a loaded library: it holds one reference to each of its documents.
class CProjectInstanceInfoAutoReleaseDocImpl : public CProjectInstanceInfoSimpleImpl {
public:
    using CProjectInstanceInfoSimpleImpl::CProjectInstanceInfoSimpleImpl;
    ~CProjectInstanceInfoAutoReleaseDocImpl() override;
};

// One loaded library document with its outline; both references are released with the record.
class CLoadedDocStructInfo {
public:
    CLoadedDocStructInfo() = default;
    CLoadedDocStructInfo(const CLoadedDocStructInfo&) = delete;
    CLoadedDocStructInfo& operator=(const CLoadedDocStructInfo&) = delete;
    virtual ~CLoadedDocStructInfo();

    CQDocStructInfo* outline = nullptr;
    CComQDocument* document = nullptr;
    std::int64_t moduleIndex = -1;
    std::int64_t treeItem = 0;      // the catalogue's item while it is built, else 0
    std::int64_t imageRecord = -1;  // index of the document type's image record, or -1

    const CQDocStructItem* Root() const;
    std::int64_t GetKey() const;
    const WCHAR* GetPath() const;
    const CQDocTypeRow* GetTypeRow() const;
};

// A path with its ASCII letters in upper case: the key under which paths compared without ASCII case
// are kept.
std::u16string FoldedPath(const WCHAR* path);

// The class libraries of one project type as the library manual loaded them. The catalogue adds each
// document entry through AddDocument, which keeps the look-ups by key, by path and by root item; they
// hold until the record is freed by the catalogue's next rebuild.
class CLoadedLibraryInfo {
public:
    CLoadedLibraryInfo() = default;
    CLoadedLibraryInfo(const CLoadedLibraryInfo&) = delete;
    CLoadedLibraryInfo& operator=(const CLoadedLibraryInfo&) = delete;
    ~CLoadedLibraryInfo();

    CProjectInstanceInfoAutoReleaseDocImpl* instance = nullptr;  // one reference
    std::int64_t treeItem = 0;
    CWString libraryFolder;
    CQComInfoArray modules;
    std::vector<std::unique_ptr<CLoadedDocStructInfo>> documents;  // added through AddDocument

    // Appends an entry whose document key, path, module index and outline are set, and keeps it in the
    // look-ups.
    void AddDocument(std::unique_ptr<CLoadedDocStructInfo> entry);
    // The entries so far of the module (-1: outside every module) whose root item has the hash of the
    // root's name, in order; those with the same root item are among them.
    const std::vector<CLoadedDocStructInfo*>& EntriesWithRootHash(std::int64_t moduleIndex,
                                                                  std::uint32_t nameHash) const;
    // Has a document of the library make the document data group of the library's documents and
    // attaches it to the project instance, so that every element description asked with the instance
    // reads that group instead of collecting its own; nothing when no document makes one.
    void AttachDocDataGroup();

    // The find page's index of the outlines, built at its first use: a rebuild that nobody searches
    // does not pay for it. The documents never change once the catalogue has added them.
    const CLibSearchIndex& SearchIndex() const;

    // Look-ups; null (and an index of -1) when nothing matches. The first match in array order wins.
    CLoadedDocStructInfo* FindDocByPath(const WCHAR* path) const;
    CLoadedDocStructInfo* FindDocByKey(std::int64_t key) const;
    CLoadedDocStructInfo* FindDocOfItem(const CQDocStructItem* item) const;
    CQComInfo* FindModuleOfFile(const WCHAR* path, std::int64_t* index) const;
    CQComInfo* FindModuleByPath(const WCHAR* path, std::int64_t* index) const;
    // The item FindByData finds below root, from an index of root's outline built at its first use, so
    // that the pages of every item of a document cost no walk of the outline each.
    const CQDocStructItem* FindItemById(const CQDocStructItem* root, std::int64_t elementId) const;

private:
    std::unordered_map<std::int64_t, CLoadedDocStructInfo*> m_docsByKey;
    std::unordered_map<std::u16string, CLoadedDocStructInfo*> m_docsByPath;  // folded paths
    // By module index and root name hash.
    std::unordered_map<std::uint64_t, std::vector<CLoadedDocStructInfo*>> m_docsByRoot;
    CPrgDocDataGroup* m_docDataGroup = nullptr;  // attached to the instance while the record lives
    mutable CLibSearchIndex m_searchIndex;
    mutable bool m_searchIndexBuilt = false;
    // By root item, its outline's items by element id.
    using ItemsById = std::unordered_map<std::int64_t, const CQDocStructItem*>;
    mutable std::unordered_map<const CQDocStructItem*, ItemsById> m_itemsById;
};
