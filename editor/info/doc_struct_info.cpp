// Builds the outline of a program document. The walk drafts the items in walk order and sorts each child
// list once, when its last child is drafted, by sort entries made while each name was at hand; then one
// store of the exact size takes the items in one pass and the lists in another. Ordinals come from
// running counters of the walk, so the build stays linear.
#include "editor/info/doc_struct_info.h"

#include <algorithm>
#include <vector>

#include "base/doc_info_records.h"
#include "editor/info/fetch_ahead.h"
#include "model/hashed_name.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// An item as the walk finds it. The walk drafts every item first, so that the outline's store is made
// at its exact size and filled in one go. Drafts are packed narrow, as a large outline's drafts are
// written and read again past the cache: places fit 32 bits (a document's elements are far fewer),
// kind indexes, flags and icons 16 and 8 bits. The list order's keys are not kept here but in the sort
// entries of the walk.
struct ItemDraft {
    std::int64_t elementId;
    std::int64_t ordinal;
    const WCHAR* comment;
    const WCHAR* name;
    std::uint32_t nameHash;
    std::int16_t kindIndex;
    std::uint8_t flags;
    std::int8_t iconIndex;
    std::int32_t parent;  // the parent's draft, -1 for the top item
    std::int32_t category;  // the place of its text in the category texts, -1 for none
    std::int32_t firstChild = 0;  // the place of its children's run in the child list
    std::int32_t childCount = 0;
};
static_assert(sizeof(ItemDraft) <= 64);

struct OutlineBuild {
    bool libraryDocument = false;
    bool publicOnly = false;
    std::int32_t documentCategory = -1;
    std::vector<ItemDraft> items;  // in walk order, the top item first
    std::vector<std::int32_t> children;  // one run of draft indexes per parent, in list order
    // The sort entries of the children of the lists being filled, innermost last, each naming its draft:
    // a list sorts its run at the end in place, without reading its drafts again.
    std::vector<DocStructSortEntry> pending;
    std::vector<WCHAR> categoryTexts;  // each text with its terminating zero
    std::int64_t categoryCount = 0;

    // Empties the build for another document, keeping the vectors' room.
    void Start(bool library, bool publicInterface) {
        libraryDocument = library;
        publicOnly = publicInterface;
        documentCategory = -1;
        items.clear();
        children.clear();
        pending.clear();
        categoryTexts.clear();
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

std::uint64_t ItemFlags(const CPrgElement& e) {
    std::uint64_t flags = 0;
    if (e.GetKind() == kPrgKindPackage || e.IsPublic() || e.IsInterfaceMember()) flags |= CQDocStructItem::kPublic;
    if (e.IsStatic()) flags |= CQDocStructItem::kStatic;
    if (e.GetModifiers() & PRG_MOD_REFERENCE) flags |= CQDocStructItem::kReference;
    if (e.IsTemplateMethod()) flags |= CQDocStructItem::kTemplateMethod;
    return flags;
}

// Drafts the item of an element, and its sort entry among its parent's children; false when it has no
// outline name. parent -1: the top item.
bool DraftStructItem(OutlineBuild& build, const CPrgElement& e, std::int32_t parent, std::int64_t ordinal) {
    const WCHAR* name = e.GetOutlineName();
    if (IsEmptyText(name)) return false;
    CWString text;
    std::int32_t category = -1;
    if (!IsEmptyText(e.GetDocCategory(text)))
        category = build.AddCategory(text);
    else if (e.GetKind() == kPrgKindClass)
        category = build.documentCategory;
    build.items.push_back(ItemDraft{
        .elementId = static_cast<std::int64_t>(e.GetId()),
        .ordinal = ordinal,
        .comment = e.GetLineText(),
        .name = name,
        .nameHash = name == e.GetName() ? e.GetNameHash() : HashWideText(name),
        .kindIndex = static_cast<std::int16_t>(e.GetOutlineSortKey(build.libraryDocument)),
        .flags = static_cast<std::uint8_t>(ItemFlags(e) | (parent < 0 ? CQDocStructItem::kTopItem : 0)),
        .iconIndex = static_cast<std::int8_t>(e.GetOutlineIconIndex()),
        .parent = parent,
        .category = category,
    });
    if (parent >= 0) {
        const ItemDraft& draft = build.items.back();
        build.pending.push_back(
            {draft.kindIndex, std::uint32_t(build.items.size() - 1), DocStructNameKey(name), name});
    }
    return true;
}

// Drafts the items of the group's declarations from start as the parent's children; classes bring their
// members. classOrdinal is the sibling ordinal of the class owning the group, 0 at the top level.
void AddStructChildItems(OutlineBuild& build, std::int32_t parent, const CPrgElementGroup& group,
                         std::int64_t start, std::int64_t classOrdinal) {
    std::vector<DocStructSortEntry>& pending = build.pending;
    const std::size_t first = pending.size();
    std::int64_t siblingOrdinal = 0;
    const std::int64_t n = group.GetCount();
    FetchGroupStart(group);
    for (std::int64_t i = 0; i < n; ++i) {
        FetchAhead(group, i);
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
        const auto item = std::int32_t(build.items.size());
        if (!DraftStructItem(build, e, parent, ordinal)) continue;
        if (isClass)
            if (const CPrgElementGroup* members = e.GetChildGroupIfAny(1))
                AddStructChildItems(build, item, *members, 0, siblingOrdinal);
    }
    // The list is ordered now and goes into the child runs in list order. Where two keys are equal the
    // sort reads the names, which in a long list (a large document's classes) have left the cache since
    // they were drafted: all of them are asked for first, so that their waits overlap.
    DocStructSortEntry* const run = pending.data() + first;
    const std::size_t count = pending.size() - first;
    for (std::size_t k = 0; k < count; ++k) __builtin_prefetch(run[k].name);
    SortDocStructEntries(run, count);
    ItemDraft& draft = build.items[std::size_t(parent)];
    draft.firstChild = std::int32_t(build.children.size());
    draft.childCount = std::int32_t(count);
    for (std::size_t k = 0; k < count; ++k) build.children.push_back(std::int32_t(run[k].place));
    pending.resize(first);
}

// The build of the calling thread. Its vectors keep their room from one outline to the next, so that a
// large document's drafts are not grown anew, copied at every step, each time its outline is built.
OutlineBuild& ThreadOutlineBuild() {
    thread_local OutlineBuild build;
    return build;
}

// The store's items are written in order, each asked for this many places before: the walk over a large
// document has pushed the store's memory out of the cache.
constexpr std::size_t kPlaceAhead = 6;

// The outline of the drafts: one store holds the record, the items, then their child lists, then the
// category texts.
CQDocStructInfo* MakeOutline(OutlineBuild& build, std::int64_t docKey) {
    const std::size_t itemsAt = sizeof(CQDocStructInfo);
    const std::size_t listsAt = itemsAt + build.items.size() * sizeof(CQDocStructItem);
    const std::size_t textsAt = listsAt + build.children.size() * sizeof(CQDocStructItem*);
    CQDocStructStore* store =
        CQDocStructStore::Make(textsAt + build.categoryTexts.size() * sizeof(WCHAR), build.categoryCount);
    auto* items = reinterpret_cast<CQDocStructItem*>(store->GetRoom() + itemsAt);
    auto* lists = reinterpret_cast<CQDocStructItem**>(store->GetRoom() + listsAt);
    auto* texts = reinterpret_cast<WCHAR*>(store->GetRoom() + textsAt);
    std::copy(build.categoryTexts.begin(), build.categoryTexts.end(), texts);
    CQDocStructInfo* info = store->PlaceOutline();
    info->m_docKey = docKey;
    const std::size_t count = build.items.size();
    for (const ItemDraft& draft : build.items) {
        const auto k = std::size_t(&draft - build.items.data());
        if (k + kPlaceAhead < count) FetchDocStructItemForWrite(items + k + kPlaceAhead);
        CQDocStructItem* item = store->PlaceItem(items + k);
        item->m_flags = draft.flags;
        item->m_parent = draft.parent < 0 ? static_cast<CCommonRefBase*>(info) : items + draft.parent;
        item->m_elementId = draft.elementId;
        item->m_iconIndex = draft.iconIndex;
        item->m_ordinal = draft.ordinal;
        item->m_comment = draft.comment;
        item->m_nameHash = draft.nameHash;
        item->m_kindIndex = draft.kindIndex;
        item->m_name = draft.name;
        if (draft.category >= 0) item->m_category = texts + draft.category;
        if (draft.childCount) item->m_children.UseItemsInPlace(lists + draft.firstChild, draft.childCount);
    }
    for (std::size_t k = 0; k < build.children.size(); ++k) lists[k] = items + build.children[k];
    info->m_flags |= CQDocStructInfo::kHasRootItem;
    info->m_rootItem = items;
    return info;
}

}  // namespace

bool BuildStructInfo(CPrgDocData& data, std::int64_t docKey, bool libraryDocument, CQDocStructInfo** out,
                     bool publicOnly) {
    *out = nullptr;
    const CPrgElement* package = data.GetPackageElement();
    if (!package) return false;
    OutlineBuild& build = ThreadOutlineBuild();
    build.Start(libraryDocument, publicOnly);
    CWString category;
    if (!IsEmptyText(package->GetDocCategory(category))) build.documentCategory = build.AddCategory(category);
    if (!DraftStructItem(build, *package, -1, 1)) return false;
    AddStructChildItems(build, 0, data.GetTopGroup(), 1, 0);
    *out = MakeOutline(build, docKey);
    return true;
}
