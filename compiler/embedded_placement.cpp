// The placement rules a call of an embedded method must keep: which calls of the same class may come
// before and after it, which call must own the block it lies in, and which calls its own block holds.
// The rules come from the method's mark, resolved into its four placement lists.
#include "base/prg_element_kind.h"
#include "base/wstring.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr int kPreviousList = 0, kNextList = 1, kParentList = 2, kChildList = 3;

// The messages of one rule: the list names methods only, methods and "none", or "none" only.
struct PlacementMessages {
    int withoutNone;
    int withNone;
    int noneOnly;
};
constexpr PlacementMessages kPreviousMessages{kCompileMsgEmbeddedMustFollow,
                                              kCompileMsgEmbeddedMustFollowOrBlockStart,
                                              kCompileMsgEmbeddedMustBeBlockStart};
constexpr PlacementMessages kNextMessages{kCompileMsgEmbeddedMustPrecede,
                                          kCompileMsgEmbeddedMustPrecedeOrBlockEnd,
                                          kCompileMsgEmbeddedMustBeBlockEnd};
constexpr PlacementMessages kParentMessages{
    kCompileMsgEmbeddedMustBeInside, kCompileMsgEmbeddedMustBeInsideOrTop, kCompileMsgEmbeddedMustBeTop};
constexpr PlacementMessages kDirectParentMessages{
    kCompileMsgEmbeddedParentMustBe, kCompileMsgEmbeddedParentMustBeOrTop, kCompileMsgEmbeddedMustBeTop};
constexpr PlacementMessages kChildMessages{
    kCompileMsgEmbeddedChildrenRequired, kCompileMsgEmbeddedChildrenOnly, kCompileMsgEmbeddedBodyMustBeEmpty};

int CheckPlacementCallback(CPrgCompileContext& context, CPrgElement* statement, CPrgElementCompilingData*,
                           std::int64_t, std::int64_t*, void*, void*) {
    return context.CheckEmbeddedPlacement(statement);
}

// The embedded method the node resolves to, or null.
CPrgElement* EmbeddedMethodOf(const CPrgElement* node) {
    const CPrgElementCompilingData* data = node->GetCompilingData();
    CPrgElement* resolved = data ? data->resolvedElement : nullptr;
    return resolved && resolved->GetKind() == kPrgKindMethod &&
                   (GetCompilingFlags(resolved) & PECD_EMBEDDED_METHOD)
               ? resolved
               : nullptr;
}

bool HasNoneEntry(const CMPtrArray& list) {
    for (std::int64_t i = 0; i < list.GetCount(); ++i)
        if (!list.GetAt(i)) return true;
    return false;
}

// The element is a statement that calls a method of the list.
bool CallsListedMethod(const CPrgElement* element, const CMPtrArray& list) {
    if (element->GetKind() != kPrgKindStatement) return false;
    const CPrgElement* called = GetCalledMethod(element);
    if (!called) return false;
    for (std::int64_t i = 0; i < list.GetCount(); ++i)
        if (list.GetAt(i) == called) return true;
    return false;
}

// An element of a block the neighbour rules do not see: an empty or comment line without operands or
// block.
bool IsSkippedLine(const CPrgElement* element) {
    return IsBlankStatementLine(element) && !element->HasChildrenInGroup(1);
}

// The nearest element before (step -1) or after (step 1) the statement that the rules see; null at the
// block's start or end.
CPrgElement* NearestNeighbour(const CPrgElement* statement, int step) {
    const CPrgElementGroup* group = statement->GetGroup();
    for (std::int64_t i = statement->GetIndexInGroup() + step; i >= 0 && i < group->GetCount(); i += step)
        if (!IsSkippedLine(group->GetAt(i))) return group->GetAt(i);
    return nullptr;
}

// The previous or next rule: the neighbour calls a listed method, or there is no statement there and
// the list allows "none".
bool NeighbourRuleHolds(const CPrgElement* neighbour, const CMPtrArray& list) {
    if (!neighbour || neighbour->GetKind() != kPrgKindStatement) return HasNoneEntry(list);
    return CallsListedMethod(neighbour, list);
}

// The parent rule of a call inside the statement: a statement owning one of the blocks the statement
// lies in calls a listed method (only the nearest one counts for a direct parent); in the method's
// top-level block the list must allow "none".
bool ParentRuleHolds(const CPrgElement* statement, const CMPtrArray& list, bool directParent) {
    CPrgElement* owner = statement->GetParent();
    if (!owner || owner->GetKind() != kPrgKindStatement) return HasNoneEntry(list);
    for (; owner && owner->GetKind() == kPrgKindStatement; owner = owner->GetParent()) {
        if (IsBlankStatementLine(owner)) continue;
        if (CallsListedMethod(owner, list)) return true;
        if (directParent) return false;
    }
    return false;
}

// Reports a broken rule with the method's class and name and the listed methods joined by "/": the
// message for a list of methods only, for methods and "none", or for "none" only.
void ReportEmbeddedPlacement(CPrgCompileContext& context, CPrgElement* at, const CPrgElement* method,
                             const CMPtrArray& list, const PlacementMessages& messages) {
    CWString names;
    bool hasNone = false;
    for (std::int64_t i = 0; i < list.GetCount(); ++i) {
        const auto* listed = static_cast<const CPrgElement*>(list.GetAt(i));
        if (!listed) {
            hasNone = true;
            continue;
        }
        if (!names.IsEmpty()) names.Append(u"/");
        names.Append(listed->GetName());
    }
    const CPrgElement* cls = method->GetOwnerClass();
    const WCHAR* className = cls ? cls->GetName() : kEmptyText;
    if (names.IsEmpty())
        ReportCompileMessage(context, at, messages.noneOnly, className, method->GetName());
    else
        ReportCompileMessage(context, at, hasNone ? messages.withNone : messages.withoutNone, className,
                             method->GetName(), names.GetText());
}

// The child rule: every element of the block the rules see calls a listed method, and one at least
// does unless the list allows "none" (an empty block).
void CheckChildRule(CPrgCompileContext& context, CPrgElement* statement, const CPrgElement* method,
                    const CMPtrArray& list) {
    bool called = false;
    if (CPrgElementGroup* block = statement->GetChildGroupIfAny(1)) {
        for (std::int64_t i = 0; i < block->GetCount(); ++i) {
            CPrgElement* element = block->GetAt(i);
            if (IsSkippedLine(element)) continue;
            if (!CallsListedMethod(element, list)) {
                ReportEmbeddedPlacement(context, element, method, list, kChildMessages);
                return;
            }
            called = true;
        }
    }
    if (!called && !HasNoneEntry(list))
        ReportEmbeddedPlacement(context, statement, method, list, kChildMessages);
}

}  // namespace

void CPrgCompileContext::CheckEmbeddedParentRule(CPrgElement* node, CPrgElement* statement) {
    if (const CPrgElement* method = EmbeddedMethodOf(node)) {
        const CPrgElementCompilingData* data = method->GetCompilingData();
        const CMPtrArray& list = data->Extension().placementLists[kParentList];
        const bool directParent = (data->flags & PECD_EMBED_LINEAL_PARENT) != 0;
        if (list.GetCount() > 0 && !ParentRuleHolds(statement, list, directParent))
            ReportEmbeddedPlacement(*this, statement, method, list,
                                    directParent ? kDirectParentMessages : kParentMessages);
    }
    for (std::int64_t i = 0; i < node->GetGroup0Count(); ++i)
        CheckEmbeddedParentRule(node->GetGroup0ElementAt(i), statement);
}

int CPrgCompileContext::CheckEmbeddedPlacement(CPrgElement* statement) {
    if (IsEmptyOrCommentStatement(statement) || (GetCompilingFlags(statement) & PECD_EMBEDDED_CODE))
        return kWalkContinue;
    CheckEmbeddedParentRule(statement, statement);
    const CPrgElement* method = EmbeddedMethodOf(GetCalledNode(statement));
    if (!method) return kWalkContinue;
    const CMPtrArray* lists = method->GetCompilingData()->Extension().placementLists;
    if (lists[kPreviousList].GetCount() > 0 &&
        !NeighbourRuleHolds(NearestNeighbour(statement, -1), lists[kPreviousList]))
        ReportEmbeddedPlacement(*this, statement, method, lists[kPreviousList], kPreviousMessages);
    if (lists[kNextList].GetCount() > 0 &&
        !NeighbourRuleHolds(NearestNeighbour(statement, 1), lists[kNextList]))
        ReportEmbeddedPlacement(*this, statement, method, lists[kNextList], kNextMessages);
    if (lists[kChildList].GetCount() > 0) CheckChildRule(*this, statement, method, lists[kChildList]);
    return kWalkContinue;
}

// Most programs have no embedded method with a placement rule: then no statement has one to keep.
void CPrgCompileContext::CheckAllEmbeddedPlacements() {
    if (!HasEmbeddedMethod(*documents, true)) return;
    walker.ForEachElement(kPrgKindStatement, 0, &CheckPlacementCallback, nullptr, nullptr);
}
