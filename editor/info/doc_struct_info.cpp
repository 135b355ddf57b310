// Builds the outline of a program document. Items are appended in walk order and each child list is
// sorted once; ordinals come from running counters of the walk, so the build stays linear.
#include "editor/info/doc_struct_info.h"

#include <algorithm>
#include <vector>

#include "base/doc_info_records.h"
#include "model/hashed_name.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

struct OutlineBuild {
    CQDocStructInfo* info;
    const WCHAR* documentCategory;
    bool libraryDocument;
    bool publicOnly;
    // The child items of the lists being filled, innermost last: each list takes its items from the
    // end at once, so it is allocated at its final size.
    std::vector<CQDocStructItem*>* pending;
};

// In a long document each declaration's element, name and attribute records lie far apart in memory,
// and waiting for them one after the other is most of the walk's time. The walk asks for the elements
// kFetchAhead places on, and for the name and records of those halfway there, whose element has come in
// by then, so that the waits overlap.
constexpr std::int64_t kFetchAhead = 8;
constexpr std::size_t kCacheLine = 64;

void FetchElement(const CPrgElement& e) {
    const char* bytes = reinterpret_cast<const char*>(&e);
    for (std::size_t offset = 0; offset < sizeof e; offset += kCacheLine) __builtin_prefetch(bytes + offset);
}

void FetchNameAndAttributes(const CPrgElement& e) {
    __builtin_prefetch(e.GetName());
    if (e.GetAttributeCount() > 0) __builtin_prefetch(e.GetAttributeAt(0));
}

// What the walk will read of the element kFetchAhead places after index and of the one halfway there.
void FetchAhead(const CPrgElementGroup& group, std::int64_t index) {
    const std::int64_t count = group.GetCount();
    if (index + kFetchAhead < count) FetchElement(*group.GetAt(index + kFetchAhead));
    if (index + kFetchAhead / 2 < count) FetchNameAndAttributes(*group.GetAt(index + kFetchAhead / 2));
}

std::uint64_t ItemFlags(const CPrgElement& e) {
    std::uint64_t flags = 0;
    if (e.GetKind() == kPrgKindPackage || e.IsPublic() || e.IsInterfaceMember()) flags |= CQDocStructItem::kPublic;
    if (e.IsStatic()) flags |= CQDocStructItem::kStatic;
    if (e.GetModifiers() & PRG_MOD_REFERENCE) flags |= CQDocStructItem::kReference;
    if (e.IsTemplateMethod()) flags |= CQDocStructItem::kTemplateMethod;
    return flags;
}

// The item of an element, or null when it has no outline name. parent null: the top item.
CQDocStructItem* MakeStructItem(const OutlineBuild& build, const CPrgElement& e, CQDocStructItem* parent,
                                std::int64_t ordinal) {
    const WCHAR* name = e.GetOutlineName();
    if (IsEmptyText(name)) return nullptr;
    auto* item = new CQDocStructItem;
    item->m_parent = parent ? static_cast<CCommonRefBase*>(parent) : build.info;
    item->m_flags = ItemFlags(e) | (parent ? 0 : CQDocStructItem::kTopItem);
    item->m_name = name;
    item->m_nameHash = name == e.GetName() ? e.GetNameHash() : HashWideText(name);
    item->m_kindIndex = e.GetOutlineSortKey(build.libraryDocument);
    item->m_comment = e.GetLineText();
    item->m_elementId = static_cast<std::int64_t>(e.GetId());
    item->m_ordinal = ordinal;
    item->m_iconIndex = e.GetOutlineIconIndex();
    CWString category;
    if (!IsEmptyText(e.GetDocCategory(category)))
        item->SetCategory(build.info->m_categories, build.info->m_categories->Add(category.GetText()));
    else if (e.GetKind() == kPrgKindClass && !IsEmptyText(build.documentCategory))
        item->SetCategory(build.info->m_categories, build.documentCategory);
    return item;
}

// Adds the items of the group's declarations from start to the parent's list; classes bring their
// members. classOrdinal is the sibling ordinal of the class owning the group, 0 at the top level.
void AddStructChildItems(const OutlineBuild& build, CQDocStructItem* parent, const CPrgElementGroup& group,
                         std::int64_t start, std::int64_t classOrdinal) {
    std::vector<CQDocStructItem*>& pending = *build.pending;
    const std::size_t first = pending.size();
    std::int64_t siblingOrdinal = 0;
    const std::int64_t n = group.GetCount();
    for (std::int64_t i = 0; i < std::min(n, kFetchAhead); ++i) FetchElement(*group.GetAt(i));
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
        CQDocStructItem* item = MakeStructItem(build, e, parent, ordinal);
        if (!item) continue;
        pending.push_back(item);
        if (isClass)
            if (const CPrgElementGroup* members = e.GetChildGroupIfAny(1))
                AddStructChildItems(build, item, *members, 0, siblingOrdinal);
    }
    parent->m_children.AppendAll(pending.data() + first, std::int64_t(pending.size() - first));
    pending.resize(first);
    parent->m_children.SortItems();
}

}  // namespace

bool BuildStructInfo(CPrgDocData& data, std::int64_t docKey, bool libraryDocument, CQDocStructInfo** out,
                     bool publicOnly) {
    *out = nullptr;
    const CPrgElement* package = data.GetPackageElement();
    if (!package) return false;
    auto* info = new CQDocStructInfo;
    info->m_docKey = docKey;
    CWString category;
    const WCHAR* documentCategory =
        IsEmptyText(package->GetDocCategory(category)) ? kEmptyText : info->m_categories->Add(category.GetText());
    std::vector<CQDocStructItem*> pending;
    pending.reserve(64);  // one allocation for most outlines
    const OutlineBuild build{info, documentCategory, libraryDocument, publicOnly, &pending};
    CQDocStructItem* root = MakeStructItem(build, *package, nullptr, 1);
    if (!root) {
        info->Release();
        return false;
    }
    info->m_flags |= CQDocStructInfo::kHasRootItem;
    info->m_rootItem = root;
    AddStructChildItems(build, root, data.GetTopGroup(), 1, 0);
    *out = info;
    return true;
}
