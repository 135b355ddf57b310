// The program-structure viewer's model: document records, the tree, item keys and the name search.
#include "ide/docs/structure_viewer/prg_struct_tree.h"

#include <algorithm>
#include <bit>
#include <span>
#include <string>
#include <utility>

#include "ide/shell/ide_messages.h"
#include "plugin_api/com_q_document.h"
#include "plugin_api/project_doc_list.h"
#include "port/wide_crt.h"

namespace {

enum StructureImage : std::int32_t { kImageRoot = 1 };

// Documents 0-50 %, package groups 50-100 %.
constexpr double kDocumentsShare = 50;

// How many records ahead of the one being grouped its root name is fetched.
constexpr std::size_t kNameFetchAhead = 8;

// Whether two category notes are the same: equal texts are noted as one view, so the views' places tell.
bool IsSameNote(std::u16string_view a, std::u16string_view b) {
    return a.data() == b.data() && a.size() == b.size();
}

// Whether two texts are equal, read unit by unit up to the first difference: the texts compared are
// short names and categories, which cost more to measure first than to compare.
bool IsSameText(const WCHAR* a, const WCHAR* b) { return wcscmp(a, b) == 0; }

using CNoteInserter = COutlineTreeInserterOf<CPrgStructNote, CPrgStructNoteCategory>;

// Whether the item (with itself) or one of its descendants has the element id.
bool OutlineHolds(const CPrgStructNotes& notes, const CPrgStructNote* item, std::uint64_t elementId, bool itself) {
    for (const CPrgStructNote* at = itself ? item : item->FirstChild(); at != item->SubtreeEnd(); ++at)
        if (std::uint64_t(notes.ElementIdOf(*at)) == elementId) return true;
    return false;
}

}  // namespace

// The package groups of the own documents: documents whose packages share one tree item have the same
// root name and document type row. Groups come in the order of their first records; members are noted
// in record order in one list, each linked to the next member of its group, so a project of many
// one-document packages costs no list per group and the members are not copied into one. Groups are found
// through one open-addressed table of group numbers sized for the document count, so a group costs no
// allocation of its own; a group's name is its first record's root name, and members name their records
// by index, which keeps both lists narrow. Grouping reads the members' top-level items from their notes,
// which lie side by side, and their categories by the notes' one copy of each text.
class CPrgStructPackageGroups {
public:
    static constexpr std::size_t kNone = ~std::size_t(0);
    static constexpr std::uint32_t kLast = ~std::uint32_t(0);
    struct Member {
        std::uint32_t record;  // its index among the records
        std::uint32_t next;    // the next member of its group, kLast for none
    };
    struct Group {
        CCatalogueTree::Handle item;
        std::uint64_t hash;  // of the name and row
        const CQDocTypeRow* row;
        std::uint32_t firstMember = kLast;
        std::uint32_t lastMember = kLast;
    };

    // Groups of the records (which stay in place while the groups live), with room for as many groups
    // and members as there are records, so the lists are not copied as they grow.
    CPrgStructPackageGroups(std::deque<CPrgStructDocRecord>& records, const CPrgStructNotes& notes)
        : m_records(records),
          m_notes(notes),
          m_slots(std::bit_ceil(2 * records.size() + 2), kEmpty),
          m_mask(m_slots.size() - 1) {
        m_groups.reserve(records.size());
        m_members.reserve(records.size());
    }

    // Where a record's key was looked for: its slot, the key's hash and the group found there (kNone for
    // none, the slot then being the empty one where a new group of the key goes).
    struct Place {
        std::size_t slot;
        std::uint64_t hash;
        std::size_t group;
    };
    // The group whose first record's root has the name of the record's root and whose row is row.
    Place Find(const CPrgStructDocRecord& record, const CQDocTypeRow* row) const {
        const WCHAR* const name = record.Root()->name;
        const std::uint64_t hash = KeyHash(name, row);
        for (std::size_t at = (hash ^ (hash >> 32)) & m_mask;; at = (at + 1) & m_mask) {
            const std::uint32_t group = m_slots[at];
            if (group == kEmpty) return {at, hash, kNone};
            const Group& found = m_groups[group];
            if (found.hash == hash && found.row == row && IsSameText(FirstRecordOf(found).Root()->name, name))
                return {at, hash, group};
        }
    }
    // A new group of the item at the place a Find of the record's key gave (none found), its first
    // member to come next.
    std::size_t Add(const Place& place, const CQDocTypeRow* row, CCatalogueTree::Handle item) {
        m_slots[place.slot] = std::uint32_t(m_groups.size());
        m_groups.push_back({item, place.hash, row});
        return m_groups.size() - 1;
    }
    // Notes the record at the index as the next member of a group; members are noted in record order.
    void AddMember(std::size_t record, std::size_t group) {
        const auto member = std::uint32_t(m_members.size());
        m_members.push_back({std::uint32_t(record), kLast});
        m_childCount += std::size_t(m_records[record].Root()->GetChildCount());
        Group& into = m_groups[group];
        (into.lastMember == kLast ? into.firstMember : m_members[into.lastMember].next) = member;
        into.lastMember = member;
    }
    const std::vector<Group>& Groups() const { return m_groups; }
    // The index of the group's first record.
    std::size_t FirstRecordIndex(const Group& group) const { return m_members[group.firstMember].record; }
    const CPrgStructDocRecord& FirstRecordOf(const Group& group) const { return m_records[FirstRecordIndex(group)]; }
    // The number of the members' top-level items.
    std::size_t GetChildCount() const { return m_childCount; }
    // Calls visit(record) for the records of the group's members in record order.
    template <typename Visit>
    void ForEachMember(const Group& group, Visit visit) const {
        for (std::uint32_t at = group.firstMember; at != kLast; at = m_members[at].next)
            visit(m_records[m_members[at].record]);
    }

    // Whether the members' top-level items have a dotted category and all of theirs are category (a
    // view DottedCategoryOf gave; empty: false).
    bool HasOnlyCategory(const Group& group, std::u16string_view category) {
        if (category.empty()) return false;
        bool found = false, other = false;
        ForEachMember(group, [&](const CPrgStructDocRecord& record) {
            record.Root()->ForEachChild([&](const CPrgStructNote& child) {
                const std::u16string_view dotted = DottedCategoryOf(child);
                if (dotted.empty()) return;
                (IsSameNote(dotted, category) ? found : other) = true;
            });
        });
        return found && !other;
    }
    // The item's category when it is a dotted name, else empty. The notes keep one copy of each category
    // text, so equal categories are one text and give one view. Neighbouring items mostly share their
    // categories: the last text's view is kept.
    std::u16string_view DottedCategoryOf(const CPrgStructNote& item) {
        const WCHAR* category = m_notes.CategoryOf(item);
        if (category != m_lastCategory) {
            m_lastCategory = category;
            m_lastNote = CCategoryFolders::DottedCategory(std::u16string_view(category));
        }
        return m_lastNote;
    }

private:
    static constexpr std::uint32_t kEmpty = ~std::uint32_t(0);
    // A hash of the name, unit by unit, and the row. The outline's 32-bit name hashes collide often
    // for names such as "P12" and "P20", and each collision compared the texts of two cold names.
    static std::uint64_t KeyHash(const WCHAR* name, const CQDocTypeRow* row) {
        std::uint64_t hash = 0xCBF29CE484222325ull ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(row));
        for (; *name; ++name) hash = (hash ^ std::uint64_t(*name)) * 0x100000001B3ull;
        return hash * 0x9E3779B97F4A7C15ull;
    }

    std::deque<CPrgStructDocRecord>& m_records;
    const CPrgStructNotes& m_notes;
    std::vector<std::uint32_t> m_slots;  // group numbers, kEmpty for none; at most half of them taken
    std::size_t m_mask;
    std::vector<Group> m_groups;
    std::vector<Member> m_members;  // in record order
    std::size_t m_childCount = 0;
    const WCHAR* m_lastCategory = nullptr;  // the last category read (the notes' copy) and its view
    std::u16string_view m_lastNote;
};

void CPrgStructTree::Build(CProjectInstanceInfoSimpleImpl& documents) {
    CWString text;
    CStateBarProgress progress(m_host.GetStateBar(), FormatIdeMessage(text, kMsgPrgStructAnalysing));
    progress.Report(0);
    m_images.Clear();
    m_defaultImage = m_images.AddBaseImages() ? 0 : -1;
    m_imageCount = m_defaultImage == 0 ? 5 : 0;
    m_rootItem =
        m_tree.Insert(0, GetIdeMessageText(kMsgPrgStructRootText), kImageRoot, kImageRoot, true, 0, false);

    // The documents' outlines noted first, their keys checked in one run after, then the package groups
    // in the order of their first records. A class-library document gets no package item: it shares one
    // only with other library documents, which have none.
    std::vector<CNotedDocument> noted;
    NoteDocuments(documents, noted, progress);
    KeepRecordsLeadingBack(noted);
    CPrgStructPackageGroups groups(m_records, m_notes);
    // Grouping reads each root's name, which lies in its own document's model far from the others': the
    // names of the records a few places on are fetched meanwhile. The records are walked by iterators,
    // which step through the deque's blocks without working out each index's place again.
    auto nameAhead = m_records.cbegin() + std::ptrdiff_t(std::min(kNameFetchAhead, m_records.size()));
    auto record = m_records.begin();
    for (std::size_t r = 0; r < m_records.size(); ++r, ++record) {
        if (nameAhead != m_records.cend()) __builtin_prefetch((nameAhead++)->Root()->name);
        record->imageRecord =
            FindOrAddImageRecord(m_images, m_imageRecords, m_imageCount, noted[r].row, *noted[r].document);
        if (!record->library) AddToPackageGroup(r, noted[r].row, groups);
    }
    m_tree.PlaceChildren(m_rootItem, 0);  // the package items, appended in the order of their first records
    GroupPackages(groups, progress);
    m_tree.Expand(m_rootItem);
    std::vector<const CPrgStructNote*> ownRoots;
    ownRoots.reserve(m_records.size());
    for (const CPrgStructDocRecord& record : m_records)
        if (!record.library) ownRoots.push_back(record.Root());
    m_nameIndex.Reset(std::move(ownRoots));
}

void CPrgStructTree::NoteDocuments(CProjectInstanceInfoSimpleImpl& documents, std::vector<CNotedDocument>& noted,
                                   CStateBarProgress& progress) {
    const std::int64_t count = documents.GetDocumentCount();
    noted.reserve(std::size_t(std::max<std::int64_t>(count, 0)));
    m_notes.ReserveDocuments(std::size_t(std::max<std::int64_t>(count, 0)));
    for (std::int64_t i = 0; i < count; ++i) {
        progress.Report(double(std::int64_t(i * 50 / count)));
        CComQDocument* document = documents.GetDocumentAt(i);
        // The next document's object lies far from this one's: fetched while this outline is made.
        if (i + 1 < count)
            if (const CComQDocument* next = documents.GetDocumentAt(i + 1)) {
                __builtin_prefetch(next);
                __builtin_prefetch(&next->isSystem);
            }
        if (!document) continue;
        // Read before the outline is made, so that this read of the document overlaps with making it.
        const bool library = (document->isSystem & 1) != 0;
        CQDocStructInfo* outline = nullptr;
        if (!document->GetStructInfo(&outline, 0) || !outline) continue;
        if (outline->m_rootItem && outline->m_docKey != 0) {
            CPrgStructDocRecord& record = m_records.emplace_back();
            record.key = outline->m_docKey;
            record.nameHash = outline->m_rootItem->m_nameHash;
            record.root = m_notes.Add(outline->m_rootItem, record.key);
            record.library = library;
            noted.push_back({document, nullptr});
        }
        outline->Release();
    }
}

void CPrgStructTree::KeepRecordsLeadingBack(std::vector<CNotedDocument>& noted) {
    // The lookups first, in a loop that does nothing else: each misses the cache at the entry it finds,
    // and a short loop keeps many of those misses in flight at once. The documents' type rows are read
    // in the same loop: each lies on a cache line of its own in its document's object, and read between
    // the making of two outlines it was waited for alone. A record that does not lead back loses its
    // document (noted documents are never null).
    auto record = m_records.cbegin();
    std::size_t dropped = 0;
    for (CNotedDocument& document : noted) {
        document.row = document.document->GetDocTypeRow();
        if (m_host.FindDocumentById(record->key) != document.document) {
            document.document = nullptr;
            ++dropped;
        }
        ++record;
    }
    if (dropped == 0) return;  // every record leads back: none moves
    std::size_t kept = 0;
    for (std::size_t r = 0; r < noted.size(); ++r) {
        if (!noted[r].document) continue;
        if (kept != r) {
            m_records[kept] = m_records[r];
            noted[kept] = noted[r];
        }
        ++kept;
    }
    m_records.resize(kept);
    noted.resize(kept);
}

void CPrgStructTree::AddToPackageGroup(std::size_t index, const CQDocTypeRow* row,
                                       CPrgStructPackageGroups& groups) {
    CPrgStructDocRecord& record = m_records[index];
    const CPrgStructPackageGroups::Place place = groups.Find(record, row);
    std::size_t group = place.group;
    if (group == CPrgStructPackageGroups::kNone) {
        const Handle packageItem = CNoteInserter(m_tree, m_imageRecords, m_defaultImage, false, nullptr,
                                                 CPrgStructNoteCategory(m_notes))
                                       .InsertOutlineItem(record.imageRecord, m_rootItem, record.Root(), false);
        group = groups.Add(place, row, packageItem);
    }
    groups.AddMember(index, group);
}

void CPrgStructTree::GroupPackages(CPrgStructPackageGroups& groups, CStateBarProgress& progress) {
    const std::size_t count = m_records.size();
    const CNoteInserter inserter(m_tree, m_imageRecords, m_defaultImage, false, &m_deferred,
                                CPrgStructNoteCategory(m_notes));
    // Each top-level item leaves at most one entry in either list: room for all, so neither grows by copying.
    m_deferred.inFolders.reserve(m_deferred.inFolders.size() + groups.GetChildCount());
    m_deferred.children.reserve(m_deferred.children.size() + groups.GetChildCount());
    CCategoryFolders folders;
    std::u16string_view onlyCategory;  // the category the folders' names came from alone, if one did
    for (const CPrgStructPackageGroups::Group& group : groups.Groups()) {
        progress.Report(kDocumentsShare + double(std::int64_t(groups.FirstRecordIndex(group) * 50 / count)));
        // A project of many one-class packages gives group after group the same one category: the
        // folders' names are then those of the group before.
        if (!groups.HasOnlyCategory(group, onlyCategory)) {
            folders.Clear();
            std::u16string_view added;  // the last category added
            std::size_t adds = 0;
            groups.ForEachMember(group, [&](const CPrgStructDocRecord& record) {
                record.Root()->ForEachChild([&](const CPrgStructNote& child) {
                    const std::u16string_view category = groups.DottedCategoryOf(child);
                    if (!category.empty() && !IsSameNote(category, added)) {
                        folders.AddCategory(category);
                        added = category;
                        ++adds;
                    }
                });
            });
            onlyCategory = adds == 1 ? added : std::u16string_view();
        }
        if (!folders.IsEmpty()) {
            folders.AddFolders(m_tree, group.item);
            const std::size_t packageFrom = m_tree.GetChildren(group.item).size();
            std::vector<CWaitingOutlineItem<CPrgStructNote>>& waiting = m_deferred.inFolders;
            const std::size_t waitingFrom = waiting.size();
            std::u16string_view placed;  // the category of the last child and its folder
            CCatalogueTree::Handle placedFolder = 0;
            groups.ForEachMember(group, [&](const CPrgStructDocRecord& record) {
                record.Root()->ForEachChild([&](const CPrgStructNote& child) {
                    const std::u16string_view category = groups.DottedCategoryOf(child);
                    if (!IsSameNote(category, placed)) {
                        placed = category;
                        placedFolder = folders.FolderOf(placed);
                    }
                    inserter.AddChild(record.imageRecord, &child, placedFolder, group.item);
                });
            });
            m_tree.PlaceChildren(group.item, packageFrom);
            // The group's folders come after those of earlier groups: sorting the group's waiting items by
            // folder keeps the list sorted, and a stable sort keeps each folder's items in insertion order.
            const auto byFolder = [](const CWaitingOutlineItem<CPrgStructNote>& a,
                                     const CWaitingOutlineItem<CPrgStructNote>& b) {
                return a.folder < b.folder;
            };
            const auto groupWaiting = waiting.begin() + std::ptrdiff_t(waitingFrom);
            if (!std::is_sorted(groupWaiting, waiting.end(), byFolder))
                std::stable_sort(groupWaiting, waiting.end(), byFolder);
            m_tree.Expand(group.item);
        } else {
            groups.ForEachMember(group, [&](const CPrgStructDocRecord& record) {
                inserter.AddOutlineChildren(record.imageRecord, record.Root(), group.item);
            });
            m_tree.PlaceChildren(group.item, 0);
        }
    }
}

bool CPrgStructTree::GetOutlineItemKey(const CPrgStructNote* item, CPrgStructItemInfo& key) const {
    key = {};
    if (!item || m_notes.ElementIdOf(*item) == 0) return false;
    const std::int64_t docKey = m_notes.DocKeyOf(item);
    if (docKey == 0) return false;
    key.docKey = std::uint64_t(docKey);
    key.elementId = std::uint64_t(m_notes.ElementIdOf(*item));
    return true;
}

bool CPrgStructTree::GetItemKey(Handle item, CPrgStructItemInfo& key, CWString* path) const {
    key = {};
    if (path) path->Assign(u"");
    if (!item || item == m_rootItem) return false;
    const CCatalogueTree::Item& record = m_tree.Get(item);
    if (const CPrgStructNote* outlineItem = ItemOf(record)) return GetOutlineItemKey(outlineItem, key);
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

std::vector<CDeferredOutlineItem>::const_iterator CPrgStructTree::FindDeferred(Handle item) const {
    const std::vector<CDeferredOutlineItem>& deferred = m_deferred.children;
    const auto at =
        std::lower_bound(deferred.begin(), deferred.end(), item,
                         [](const CDeferredOutlineItem& entry, Handle h) { return entry.item < h; });
    return at != deferred.end() && at->item == item ? at : deferred.end();
}

std::span<const CWaitingOutlineItem<CPrgStructNote>> CPrgStructTree::WaitingIn(Handle folder) const {
    const std::vector<CWaitingOutlineItem<CPrgStructNote>>& waiting = m_deferred.inFolders;
    const auto first = std::lower_bound(
        waiting.begin(), waiting.end(), folder,
        [](const CWaitingOutlineItem<CPrgStructNote>& entry, Handle h) { return entry.folder < h; });
    auto last = first;
    while (last != waiting.end() && last->folder == folder) ++last;
    return {first, last};
}

bool CPrgStructTree::InsertWaitingItems(Handle folder) {
    const std::span<const CWaitingOutlineItem<CPrgStructNote>> items = WaitingIn(folder);
    if (items.empty()) return false;
    const std::size_t from = m_tree.GetChildren(folder).size();
    m_tree.ReserveChildren(folder, items.size());
    // The items' own children wait in their turn, noted after all others as their handles are the newest.
    const CNoteInserter inserter(m_tree, m_imageRecords, m_defaultImage, false, &m_deferred,
                                CPrgStructNoteCategory(m_notes));
    for (const CWaitingOutlineItem<CPrgStructNote>& waiting : items)
        inserter.InsertWithChildren(waiting.imageRecord, folder, waiting.item);
    m_tree.PlaceChildren(folder, from);
    const auto first = m_deferred.inFolders.begin() + (items.data() - m_deferred.inFolders.data());
    m_deferred.inFolders.erase(first, first + std::ptrdiff_t(items.size()));
    return true;
}

bool CPrgStructTree::InsertDeferredChildren(Handle item) {
    if (InsertWaitingItems(item)) return true;
    const auto at = FindDeferred(item);
    if (at == m_deferred.children.end()) return false;
    const std::int64_t imageRecord = at->imageRecord;
    m_deferred.children.erase(at);
    CNoteInserter(m_tree, m_imageRecords, m_defaultImage, false, nullptr, CPrgStructNoteCategory(m_notes))
        .AddOutlineChildren(imageRecord, ItemOf(m_tree.Get(item)), item);
    return true;
}

bool CPrgStructTree::DeferredChildrenHold(Handle item, std::uint64_t docKey, std::uint64_t elementId) const {
    if (elementId == 0 || !item) return false;
    for (const CWaitingOutlineItem<CPrgStructNote>& waiting : WaitingIn(item))
        if (std::uint64_t(m_notes.DocKeyOf(waiting.item)) == docKey &&
            OutlineHolds(m_notes, waiting.item, elementId, true))
            return true;
    const CPrgStructNote* outlineItem = ItemOf(m_tree.Get(item));
    return outlineItem && FindDeferred(item) != m_deferred.children.end() &&
           std::uint64_t(m_notes.DocKeyOf(outlineItem)) == docKey &&
           OutlineHolds(m_notes, outlineItem, elementId, false);
}

CPrgStructTree::Handle CPrgStructTree::FindTreeItem(Handle start, std::uint64_t docKey,
                                                    std::uint64_t elementId) {
    std::vector<Handle> stack{start};
    while (!stack.empty()) {
        const Handle item = stack.back();
        stack.pop_back();
        CPrgStructItemInfo key;
        if (item && GetOutlineItemKey(ItemOf(m_tree.Get(item)), key) && key.docKey == docKey &&
            key.elementId == elementId)
            return item;
        if (DeferredChildrenHold(item, docKey, elementId)) InsertDeferredChildren(item);
        const CCatalogueChildList& children = m_tree.GetChildren(item);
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
    std::vector<std::uint32_t>& runs = m_foundRuns;
    m_nameIndex.FindNames(text, runs);
    std::size_t count = 0;
    for (const std::uint32_t run : runs) count += m_nameIndex.GetRunEntries(run).size();
    matches.reserve(count);
    for (const std::uint32_t run : runs) {
        const WCHAR* const line = m_nameIndex.GetRunLine(run);
        for (const CPrgStructNameIndex::Entry& entry : m_nameIndex.GetRunEntries(run))
            matches.push_back({line, entry.item});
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
