// Removing what the generated program does not need: classes not reached and methods not used, unused
// locals and blank statement lines of method bodies, and documents left with nothing to generate.
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/element_prefetch.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

constexpr int kPlacementPrevious = 0;
constexpr int kPlacementNext = 1;

// An alias class (of a basic type, or with an alternative output name) has something to generate as
// soon as one member carries content of its own.
bool MemberHasContent(const CPrgElement* member) {
    const std::uint32_t flags2 = member->GetCompilingData() ? member->GetCompilingData()->flags2 : 0;
    if (flags2 & (PECD_INTERFACE_DECLARATION | PECD2_ALIAS_MEMBER)) return false;
    if (member->GetKind() == kPrgKindTextLine && !IsEmbeddedCodeElement(member)) return false;
    const bool content = member->GetEditFlags() != 0 || !IsEmptyText(member->GetDataTypeText()) ||
                         WideLength(member->GetValueText()) > 1 || WideLength(member->GetLineText()) > 1 ||
                         member->GetAttributeCount() > 0;
    const bool blank =
        member->IsEmptyOrCommentedOut() && !member->HasChildrenInGroup(0) && !member->HasChildrenInGroup(1);
    return content || !blank;
}

bool AliasesBasicTypeOrRenames(const CPrgElementCompilingData& data) {
    return data.Declaration().aliasCategory == kAliasCategoryConstantClass ||
           !IsEmptyText(data.GetAltOutName());
}

void MarkEmittedAlias(CPrgElement* cls, CPrgElementCompilingData& data) {
    if (!AliasesBasicTypeOrRenames(data)) return;
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; members && i < members->GetCount(); ++i)
        if (MemberHasContent(members->GetAt(i))) {
            data.flags |= PECD_EMITTED;
            return;
        }
}

// A class or method that goes frees the compile record of each element below it, one by one; once the
// program outgrows the cache each record is a miss that the release waits for. Asked for first in one
// quick walk, which asks for a group's elements before it reads them, the misses overlap.
void PrefetchRecordsBelow(const CPrgElement* element) {
    PrefetchCompilingData(element);
    for (int which = 0; which < 2; ++which) {
        const CPrgElementGroup* group = element->GetChildGroupIfAny(which);
        if (!group) continue;
        for (std::int64_t i = 0; i < group->GetCount(); ++i) PrefetchElement(group->GetAt(i));
        for (std::int64_t i = 0; i < group->GetCount(); ++i) PrefetchRecordsBelow(group->GetAt(i));
    }
}

int RemoveUnusedCallback(CPrgCompileContext& context, CPrgElement* element, CPrgElementCompilingData* data,
                         std::int64_t, std::int64_t*, void*, void*) {
    if (!data) return kWalkContinue;
    return context.RemoveUnused(element, data);
}

bool IsReferenced(const CPrgElementCompilingData* data) { return data && (data->flags2 & PECD2_REFERENCED); }

// A local declaration or statement line of a body that the generated code needs. Only declarations read
// their compile records: a body is mostly statements, whose records would each cost a cache miss here.
bool IsKeptInBody(CPrgCompileContext& context, CPrgElement* element) {
    switch (element->GetKind()) {
        case kPrgKindConstant:
            return IsReferenced(element->GetCompilingData());
        case kPrgKindVariable: {
            const CPrgElementCompilingData* data = element->GetCompilingData();
            const bool classValue = data && data->dataType.classElement && !data->dataType.IsArray();
            if (IsReferenced(data) || classValue || element->GetAttributeCount() > 0) return true;
            if (!(GetCompilingFlags(element) & PECD_MADE_BY_COMPILER))
                ReportCompileMessage(context, element, kCompileMsgUnusedLocalRemoved, element->GetName());
            return false;
        }
        case kPrgKindStatement:
            return !IsEmptyOrCommentStatement(element) || element->HasChildrenInGroup(0) ||
                   element->HasChildrenInGroup(1);
        default:
            return true;
    }
}

void PruneBodyGroup(CPrgCompileContext& context, CPrgElement* owner, int which) {
    CPrgElementGroup* group = owner->GetChildGroupIfAny(which);
    if (!group) return;
    for (std::int64_t i = 0; i < group->GetCount();) {
        CPrgElement* element = group->GetAt(i);
        if (element->GetKind() == kPrgKindStatement) PruneBodyGroup(context, element, 1);
        if (IsKeptInBody(context, element))
            ++i;
        else
            group->RemoveElements(i, 1);
    }
    if (group->IsEmpty()) owner->ReleaseEmptyChildGroup(which);
}

bool HasSomethingToGenerate(const CPrgDocData& document) {
    const CPrgElementGroup& top = document.GetTopGroup();
    for (std::int64_t i = 0; i < top.GetCount(); ++i)
        if (top.GetAt(i)->GetKind() == kPrgKindClass || IsEmbeddedCodeElement(top.GetAt(i))) return true;
    return false;
}

// Deciding on a document and releasing it read its data object, which lies apart from every other
// document's once the program outgrows the cache: the next one's is asked for while this one goes.
void PrefetchDocument(const CPrgDocData* document) {
    const char* start = reinterpret_cast<const char*>(document);
    if (!start) return;
    for (std::size_t at = 0; at < sizeof(CPrgDocData); at += 64) __builtin_prefetch(start + at);
}

}  // namespace

int CPrgCompileContext::RemoveUnused(CPrgElement* element, CPrgElementCompilingData* data) {
    CPrgElementCompilingExtension* lists = data->FindExtension();
    if (data->IsEmbeddedMethod() && lists) {
        lists->placementLists[kPlacementPrevious].Free();
        lists->placementLists[kPlacementNext].Free();
    }
    const int kind = element->GetKind();
    if (!environment->sourceInfoList) {
        const bool unused = (kind == kPrgKindMethod && !(data->flags & PECD_USED)) ||
                            (kind == kPrgKindClass && !(data->flags & PECD_CLASS_REACHED));
        if (unused) {
            PrefetchRecordsBelow(element);
            return kWalkRemove;
        }
    }
    if (kind == kPrgKindClass) MarkEmittedAlias(element, *data);
    return kWalkContinue;
}

void CPrgCompileContext::RemoveUnusedDeclarations() {
    // Template bases are passed over by the walk: instantiated copies still name their elements.
    walker.ForEachElement(kPrgKindAny, WALK_ALLOW_REMOVAL | WALK_DECLARATIONS_ONLY, &RemoveUnusedCallback,
                          nullptr, nullptr);
}

void CPrgCompileContext::PruneMethodBody(CPrgElement* method) { PruneBodyGroup(*this, method, 1); }

void CPrgCompileContext::DropEmptyDocuments() {
    for (std::int64_t d = documents->GetCount() - 1; d >= 0; --d) {
        if (d > 0) PrefetchDocument(documents->GetAt(d - 1).data);
        if (!HasSomethingToGenerate(*documents->GetAt(d).data)) documents->RemoveAt(d);
    }
}
