// Builds the outline of a program document straight into its store. A look at the top group bounds the
// items (every element of the top group and of its classes' member groups), so the store is made once,
// before the walk; the walk writes each item once, in walk order, and each child list once, when its last
// child is written, sorted by sort entries made while each name was at hand. The category texts, whose
// length the walk finds, follow in a block of the store's own. Ordinals come from running counters of the
// walk, so the build stays linear.
#include "editor/info/doc_struct_info.h"

#include <algorithm>
#include <vector>

#include "base/doc_info_records.h"
#include "editor/info/fetch_ahead.h"
#include "model/hashed_name.h"
#include "model/nesting_limit.h"
#include "model/outline_attributes.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// An item that names a category text, by their places; the texts' block is made after the walk.
struct CategoryUse {
    std::uint32_t item;
    std::uint32_t text;
};

struct OutlineBuild {
    bool libraryDocument = false;
    bool publicOnly = false;
    std::int32_t documentCategory = -1;
    CQDocStructStore* store = nullptr;
    CQDocStructInfo* info = nullptr;
    CQDocStructItem* items = nullptr;   // in walk order, the top item first
    CQDocStructItem** lists = nullptr;  // one run per parent, in list order
    std::size_t itemCount = 0;
    std::size_t itemRoom = 0;
    std::size_t listCount = 0;
    // The group whose first elements the walk of the group before it asked for.
    const CPrgElementGroup* stagedGroup = nullptr;
    bool outOfRoom = false;  // an item met past the bound (classes below classes)
    // The sort entries of the children of the lists being filled, innermost last, each naming its item:
    // a list sorts its run at the end in place, without reading its items again.
    std::vector<DocStructSortEntry> pending;
    std::vector<WCHAR> categoryTexts;  // each text with its terminating zero
    std::vector<CategoryUse> categoryUses;
    std::int64_t categoryCount = 0;

    // Empties the build for another document, keeping the vectors' room.
    void Start(bool library, bool publicInterface) {
        libraryDocument = library;
        publicOnly = publicInterface;
        documentCategory = -1;
        itemCount = listCount = 0;
        stagedGroup = nullptr;
        outOfRoom = false;
        pending.clear();
        categoryTexts.clear();
        categoryUses.clear();
        categoryCount = 0;
    }

    // Keeps a copy of the text for the outline; returns its place.
    std::int32_t AddCategory(const CWString& text) {
        const auto place = std::int32_t(categoryTexts.size());
        categoryTexts.insert(categoryTexts.end(), text.GetText(), text.GetText() + text.GetLength() + 1);
        ++categoryCount;
        return place;
    }
};

// At most as many items as the group's elements and, below levels more levels of classes, their
// members'.
std::size_t ItemBound(const CPrgElementGroup& group, int levels) {
    const std::int64_t n = group.GetCount();
    std::size_t bound = std::size_t(n);
    if (levels == 0) return bound;
    for (std::int64_t i = 0; i < n; ++i)
        if (const CPrgElementGroup* members = MemberGroupOfClass(*group.GetAt(i)))
            bound += ItemBound(*members, levels - 1);
    return bound;
}

std::uint64_t ItemFlags(const CPrgElement& e) {
    std::uint64_t flags = 0;
    if (e.GetKind() == kPrgKindPackage || e.IsPublic() || e.IsInterfaceMember()) flags |= CQDocStructItem::kPublic;
    if (e.IsStatic()) flags |= CQDocStructItem::kStatic;
    if (e.GetModifiers() & PRG_MOD_REFERENCE) flags |= CQDocStructItem::kReference;
    if (e.IsTemplateMethod()) flags |= CQDocStructItem::kTemplateMethod;
    return flags;
}

// Writes the item of an element, and its sort entry among its parent's children; null when it has no
// outline name or no room is left. parent -1: the top item.
CQDocStructItem* WriteStructItem(OutlineBuild& build, const CPrgElement& e, std::int32_t parent,
                                 std::int64_t ordinal) {
    const WCHAR* name = e.GetOutlineName();
    if (IsEmptyText(name)) return nullptr;
    if (build.itemCount == build.itemRoom) {
        build.outOfRoom = true;
        return nullptr;
    }
    // The items are written one after another, which the processor's own stream fetching follows: asking
    // for them ahead as well took the requests the walk's reads of the document wait on.
    const std::size_t place = build.itemCount++;
    const OutlineAttributes records(e);
    CWString text;
    if (!IsEmptyText(DocCategoryOf(records.document, text)))
        build.categoryUses.push_back({std::uint32_t(place), std::uint32_t(build.AddCategory(text))});
    else if (e.GetKind() == kPrgKindClass && build.documentCategory >= 0)
        build.categoryUses.push_back({std::uint32_t(place), std::uint32_t(build.documentCategory)});
    CQDocStructItem* item = build.store->PlaceItem(build.items + place);
    item->m_flags = ItemFlags(e) | (parent < 0 ? CQDocStructItem::kTopItem : 0);
    item->m_parent = parent < 0 ? static_cast<CCommonRefBase*>(build.info) : build.items + parent;
    item->m_elementId = static_cast<std::int64_t>(e.GetId());
    item->m_iconIndex = e.GetOutlineIconIndex();
    item->m_ordinal = ordinal;
    item->m_comment = e.GetLineText();
    item->m_nameHash = name == e.GetName() ? e.GetNameHash() : HashWideText(name);
    item->m_kindIndex = OutlineSortKeyOf(e, records, build.libraryDocument);
    item->m_name = name;
    if (parent >= 0)
        build.pending.push_back(MakeDocStructSortEntry(item->m_kindIndex, std::uint32_t(place), name));
    return item;
}

// The member group of the first class in the few places after index (null when there is none): the
// walk of the members of the class at index asks for its first members.
const CPrgElementGroup* NextMemberGroup(const CPrgElementGroup& group, std::int64_t index) {
    for (std::int64_t i = index + 1, n = std::min(group.GetCount(), index + 1 + kStagedBatch); i < n; ++i)
        if (const CPrgElementGroup* members = MemberGroupOfClass(*group.GetAt(i))) return members;
    return nullptr;
}

// Writes the items of the group's declarations from start as the parent's children; classes bring their
// members. classOrdinal is the sibling ordinal of the class owning the group, 0 at the top level; next is
// the member group of the class after it (null for none), whose first members the walk asks for.
void AddStructChildItems(OutlineBuild& build, std::int32_t parent, const CPrgElementGroup& group,
                         std::int64_t start, std::int64_t classOrdinal, const CPrgElementGroup* next) {
    std::vector<DocStructSortEntry>& pending = build.pending;
    const std::size_t first = pending.size();
    std::int64_t siblingOrdinal = 0;
    const std::int64_t n = group.GetCount();
    if (build.stagedGroup != &group) FetchStagedGroupStart(group);
    build.stagedGroup = n ? next : nullptr;
    for (std::int64_t i = 0; i < n; ++i) {
        FetchStagedAhead(group, i);
        if (next) FetchNextGroupStart(*next, i, n);
        const CPrgElement& e = *group.GetAt(i);
        if (!IsPrgDeclarationKind(e.GetKind())) continue;
        ++siblingOrdinal;
        if (i < start) continue;
        if (build.publicOnly && !e.IsPublic() && !e.IsInterfaceMember()) continue;
        const bool isClass = e.GetKind() == kPrgKindClass;
        const std::int64_t ordinal =
            e.GetKind() == kPrgKindPackage || isClass ? siblingOrdinal
            : classOrdinal && IsPrgTypedKind(e.GetKind()) ? (classOrdinal << 16) | siblingOrdinal
                                                          : 1;
        const auto item = std::int32_t(build.itemCount);
        if (!WriteStructItem(build, e, parent, ordinal)) continue;
        if (isClass)
            if (const CPrgElementGroup* members = e.GetChildGroupIfAny(1))
                AddStructChildItems(build, item, *members, 0, siblingOrdinal, NextMemberGroup(group, i));
    }
    // The list is ordered now and goes into the store in list order. Where two keys are equal the sort
    // reads the names, which in a long list (a large document's classes) have left the cache since they
    // were written: all of them are asked for first, so that their waits overlap.
    DocStructSortEntry* const run = pending.data() + first;
    const std::size_t count = pending.size() - first;
    for (std::size_t k = 0; k < count; ++k) __builtin_prefetch(run[k].name);
    SortDocStructEntries(run, count);
    CQDocStructItem** const list = build.lists + build.listCount;
    for (std::size_t k = 0; k < count; ++k) list[k] = build.items + run[k].place;
    build.listCount += count;
    if (count) build.items[parent].m_children.UseItemsInPlace(list, std::int64_t(count));
    pending.resize(first);
}

// The build of the calling thread. Its vectors keep their room from one outline to the next, so that a
// large document's sort entries are not grown anew, copied at every step, each time its outline is built.
OutlineBuild& ThreadOutlineBuild() {
    thread_local OutlineBuild build;
    return build;
}

// Makes the store for at most itemRoom items: the record, the items, then their child lists (each item
// is in one list at most).
void MakeStore(OutlineBuild& build, std::size_t itemRoom, std::int64_t docKey) {
    const std::size_t itemsAt = sizeof(CQDocStructInfo);
    const std::size_t listsAt = itemsAt + itemRoom * sizeof(CQDocStructItem);
    build.store = CQDocStructStore::Make(listsAt + itemRoom * sizeof(CQDocStructItem*), 0);
    build.items = reinterpret_cast<CQDocStructItem*>(build.store->GetRoom() + itemsAt);
    build.lists = reinterpret_cast<CQDocStructItem**>(build.store->GetRoom() + listsAt);
    build.itemRoom = itemRoom;
    build.info = build.store->PlaceOutline();
    build.info->m_docKey = docKey;
}

// Copies the category texts into the store and points their items at them.
void PlaceCategoryTexts(OutlineBuild& build) {
    if (!build.categoryCount) return;
    WCHAR* texts = build.store->MakeTextRoom(build.categoryTexts.size(), build.categoryCount);
    std::copy(build.categoryTexts.begin(), build.categoryTexts.end(), texts);
    for (const CategoryUse& use : build.categoryUses) build.items[use.item].m_category = texts + use.text;
}

// The outline in a store of itemRoom items; null when the walk found more items than that.
CQDocStructInfo* BuildInStore(const CPrgDocData& data, const CPrgElement& package, std::int64_t docKey,
                              bool libraryDocument, bool publicOnly, std::size_t itemRoom) {
    OutlineBuild& build = ThreadOutlineBuild();
    build.Start(libraryDocument, publicOnly);
    CWString category;
    if (!IsEmptyText(package.GetDocCategory(category))) build.documentCategory = build.AddCategory(category);
    MakeStore(build, itemRoom, docKey);
    // The package has a name and is the top group's first element, so it has room.
    build.info->m_rootItem = WriteStructItem(build, package, -1, 1);
    build.info->m_flags |= CQDocStructInfo::kHasRootItem;
    AddStructChildItems(build, 0, data.GetTopGroup(), 1, 0, nullptr);
    PlaceCategoryTexts(build);
    if (!build.outOfRoom) return build.info;
    build.info->Release();
    return nullptr;
}

}  // namespace

bool BuildStructInfo(CPrgDocData& data, std::int64_t docKey, bool libraryDocument, CQDocStructInfo** out,
                     bool publicOnly) {
    *out = nullptr;
    // The package check and the bound read the top group's elements one after another: all of them are
    // asked for first, so that their waits overlap.
    FetchStageOf(data.GetTopGroup(), 0, 0, StageDistance(0));
    const CPrgElement* package = data.GetPackageElement();
    if (!package || IsEmptyText(package->GetOutlineName())) return false;
    // Classes hold no classes in a well-formed document: the first bound counts the members of the top
    // group's classes only, the second those of every level.
    const CPrgElementGroup& top = data.GetTopGroup();
    *out = BuildInStore(data, *package, docKey, libraryDocument, publicOnly, ItemBound(top, 1));
    if (!*out)
        *out = BuildInStore(data, *package, docKey, libraryDocument, publicOnly,
                            ItemBound(top, kMaxNestingDepth));
    return true;
}
