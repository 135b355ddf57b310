// The document walker of the front-end passes.
#include "compiler/compile_doc_walker.h"

#include <algorithm>

#include "base/prg_element_kind.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"

int CCompileDocWalker::ForEachElement(int kind, std::uint32_t flags, CompileWalkCallback callback,
                                      void* user1, void* user2) {
    for (std::int64_t i = 0; i < documents->GetCount(); ++i) {
        CPrgDocData* document = documents->GetAt(i).data;
        if (!document) continue;
        if (skipExcluded && (document->GetFlags() & PRG_DOC_FLAG_NOT_COMPILED)) continue;
        document->AddRef();  // a pass may take the document out of the compile
        const int result = WalkGroup(&document->GetTopGroup(), kind, flags, callback, user1, user2);
        document->Release();
        if (result == kWalkStop) return kWalkStop;
    }
    return kWalkContinue;
}

int CCompileDocWalker::WalkGroup(CPrgElementGroup* group, int kind, std::uint32_t flags,
                                 CompileWalkCallback callback, void* user1, void* user2) {
    std::int64_t scratch = 0;
    for (std::int64_t i = 0; i < group->GetCount();) {
        CPrgElement* element = group->GetAt(i);
        const std::int64_t countBefore = group->GetCount();
        element->AddRef();  // the callback may take the element out of its group
        const int result = VisitElement(element, kind, flags, callback, i, &scratch, user1, user2);
        // Mostly the element is still where it was: the search of the group is the rare case.
        const std::int64_t position =
            i < group->GetCount() && group->GetAt(i) == element ? i : group->IndexOf(element);
        element->Release();
        if (result == kWalkStop) return kWalkStop;
        if (position < 0) continue;  // the visit took the element out: the next one took its place
        if (result == kWalkRemove && (flags & WALK_ALLOW_REMOVAL)) {
            group->RemoveElements(position, 1);
            i = position;  // the element that took its place comes next
            continue;
        }
        // Elements the visit added are not visited in this walk.
        i += 1 + std::max<std::int64_t>(0, group->GetCount() - countBefore);
    }
    return kWalkContinue;
}

int CCompileDocWalker::VisitElement(CPrgElement* element, int kind, std::uint32_t flags,
                                    CompileWalkCallback callback, std::int64_t index, std::int64_t* scratch,
                                    void* user1, void* user2) {
    CPrgElementCompilingData* data = element->GetCompilingData();
    const int elementKind = element->GetKind();
    if (elementKind == kPrgKindClass && data && data->IsTemplateBase() && !(flags & WALK_TEMPLATE_BASES))
        return kWalkContinue;
    if ((kind == kPrgKindAny || kind == elementKind) &&
        (!(flags & WALK_DECLARATIONS_ONLY) || IsPrgDeclarationKind(elementKind))) {
        const int result = callback(*context, element, data, index, scratch, user1, user2);
        if (result == kWalkSkipChildren) return kWalkContinue;
        if (result == kWalkStop || result == kWalkRemove) return result;
    }
    if (kind == kPrgKindPackage || kind == kPrgKindClass) return kWalkContinue;
    if ((flags & WALK_NOT_INTO_METHODS) && elementKind == kPrgKindMethod) return kWalkContinue;
    for (int which = 0; which < 2; ++which) {
        if (which == 0 && elementKind == kPrgKindStatement && !(flags & WALK_STATEMENT_OPERANDS)) continue;
        if (WalkChildGroup(element, which, kind, flags, callback, user1, user2) == kWalkStop)
            return kWalkStop;
    }
    return kWalkContinue;
}

int CCompileDocWalker::WalkChildGroup(CPrgElement* element, int which, int kind, std::uint32_t flags,
                                      CompileWalkCallback callback, void* user1, void* user2) {
    if (element->GetChildGroupCount(which) == 0) return kWalkContinue;
    CPrgElementGroup* group = element->GetChildGroup(which);
    group->AddRef();  // a callback may release the group while it is being walked
    const int result = WalkGroup(group, kind, flags, callback, user1, user2);
    group->Release();
    element->ReleaseEmptyChildGroup(which);
    return result;
}
