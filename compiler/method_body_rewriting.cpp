// Declaration step 19: every compiled method body rewritten into the explicit form the back ends emit.
// Accesses of static members, constants and static property methods get their class (and its package when
// it lies in another one), property methods get their object as first argument; then every call of an
// embedded method is replaced by its code (embedded_calls.cpp).
#include "base/prg_element_kind.h"
#include "compiler/body_rewriting.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/element_prefetch.h"
#include "compiler/statement_nodes.h"
#include "compiler/value_conversion.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

using NodeRewrite = int (CPrgCompileContext::*)(CPrgElement* node, std::int64_t index);

constexpr int kRewriteFailed = 0, kRewriteNothing = 1, kRewriteAgain = 2;
constexpr int kParameterCategory = 13;
// A statement rewritten this often without settling is a fault of the rewrites; it is reported and
// emptied rather than walked forever.
constexpr int kMaxRewriteRounds = 64;
constexpr int kInternalErrorRewriteLoop = 3;

// The node's operands bottom-up, then the node; the first result other than "nothing done". The node's
// data is read last and the next operand after this one's tree: both are asked for first.
int WalkOperandTree(CPrgCompileContext& context, CPrgElement* node, std::int64_t index, NodeRewrite rewrite) {
    PrefetchCompilingData(node);
    for (std::int64_t i = 0; i < node->GetGroup0Count(); ++i) {
        PrefetchElementAt(*node->GetChildGroupIfAny(0), i + 1);
        const int result = WalkOperandTree(context, node->GetGroup0ElementAt(i), i, rewrite);
        if (result != kRewriteNothing) return result;
    }
    return (context.*rewrite)(node, index);
}

void WalkStatementGroup(CPrgCompileContext& context, CPrgElementGroup* group, NodeRewrite rewrite) {
    for (std::int64_t i = 0; group && i < group->GetCount(); ++i) {
        PrefetchElementAt(*group, i + 1);
        PrefetchChildGroups(group->GetAt(i));
        if (group->GetAt(i)->GetKind() != kPrgKindStatement) continue;
        int result = kRewriteAgain;
        for (int round = 0; result == kRewriteAgain; ++round) {
            if (round == kMaxRewriteRounds) {
                ReportCompileMessage(context, group->GetAt(i), kCompileMsgPreprocessorInternalError,
                                     kInternalErrorRewriteLoop);
                result = kRewriteFailed;
                break;
            }
            result = WalkOperandTree(context, group->GetAt(i), i, rewrite);
        }
        if (result == kRewriteFailed) EmptyStatement(group->GetAt(i));
        WalkStatementGroup(context, group->GetAt(i)->GetChildGroupIfAny(1), rewrite);
    }
}

int RewriteMethodBodyCallback(CPrgCompileContext& context, CPrgElement* method, CPrgElementCompilingData*,
                              std::int64_t, std::int64_t*, void* expandEmbeddedCalls, void* markReferences) {
    context.RewriteMethodBody(method, *static_cast<const bool*>(expandEmbeddedCalls));
    if (*static_cast<const bool*>(markReferences)) context.MarkBodyReferences(method);
    return kWalkSkipChildren;  // methods hold no methods: the walk need not go through the body again
}

CPrgElement* ResolvedElementOf(const CPrgElement* node) {
    const CPrgElementCompilingData* data = node->GetCompilingData();
    return data ? data->resolvedElement : nullptr;
}

// A call of a property method that still lacks its object: a read method without operands or a write
// method with at most one, whose first operand is not yet bound to the method's first parameter.
bool IsPropertyAccess(const CPrgElement* node, const CPrgElement* method) {
    const std::uint32_t flags = GetCompilingFlags(method);
    const std::int64_t count = node->GetGroup0Count();
    if (!((flags & PECD_PROPERTY_GETTER) && count == 0) && !((flags & PECD_PROPERTY_SETTER) && count <= 1))
        return false;
    if (count == 0 || method->GetGroup0Count() == 0) return true;
    const CPrgElementCompilingData* first = node->GetGroup0ElementAt(0)->GetCompilingData();
    return !first || first->boundParameter != method->GetGroup0ElementAt(0);
}

void BindToFirstParameter(CPrgElement* operand, const CPrgElement* method) {
    EnsureNodeData(operand)->boundParameter =
        method->GetGroup0Count() > 0 ? method->GetGroup0ElementAt(0) : nullptr;
}

// The node's place taken by a new "." node typed like it, holding the node as its only part.
CPrgElement* WrapInChain(CPrgElement* node) {
    CPrgElementCompilingData* nodeData = EnsureNodeData(node);
    CPrgElement* dot = InsertNode(node->GetGroup(), node->GetIndexInGroup(), u".", kPrgMethodTypeNone, node);
    CPrgElementCompilingData* dotData = EnsureNodeData(dot);
    dotData->nodeId = kNodeIdDot;
    dotData->dataType = nodeData->dataType;
    dotData->boundParameter = nodeData->boundParameter;
    nodeData->boundParameter = nullptr;
    node->MoveBodyTo(dot);
    MoveNode(node, dot->GetChildGroup(0), 0);
    return dot;
}

}  // namespace

CPrgElement* GetChainBefore(const CPrgElement* node) {
    CPrgElement* parent = node->GetParentIfInGroup0();
    return parent && GetNodeId(parent) == kNodeIdDot && node->GetIndexInGroup() > 0 ? parent : nullptr;
}

CPrgElement* MoveLeadingPartsIntoOperand(CPrgElement* node) {
    CPrgElement* dot = node->GetParentIfInGroup0();
    CPrgElementGroup* parts = dot->GetChildGroup(0);
    CPrgElementGroup* operands = node->GetChildGroup(0);
    const std::int64_t before = node->GetIndexInGroup();
    if (before == 1) {
        CPrgElement* single = parts->GetAt(0);
        MoveNode(single, operands, 0);
        return single;
    }
    CPrgElement* gathered = InsertNode(operands, 0, u".", kPrgMethodTypeNone, node);
    CPrgElementCompilingData* data = EnsureNodeData(gathered);
    data->nodeId = kNodeIdDot;
    data->dataType = GetNodeType(parts->GetAt(before - 1));
    parts->MoveElements(0, before, gathered->GetChildGroup(0), 0);
    return gathered;
}

void CollapseLoneChain(CPrgElement* node) {
    CPrgElement* dot = node->GetParentIfInGroup0();
    if (!dot || GetNodeId(dot) != kNodeIdDot || dot->GetGroup0Count() != 1) return;
    CPrgElementGroup* group = dot->GetGroup();
    const std::int64_t place = dot->GetIndexInGroup();
    MoveNode(node, group, place);
    node->CopySourcePosition(dot);
    EnsureNodeData(node)->boundParameter = EnsureNodeData(dot)->boundParameter;
    dot->MoveBodyTo(node);
    group->RemoveElements(place + 1, 1);
}

CPrgElement* InsertThisArgument(CPrgElement* node) {
    CPrgElement* self = InsertNode(node->GetChildGroup(0), 0, u"本对象", kPrgStatementLeaf, node);
    CPrgElementCompilingData* data = EnsureNodeData(self);
    data->nodeId = kNodeIdSelf;
    data->dataType.classElement = node->GetOwnerClass();
    return self;
}

void CPrgCompileContext::RewriteMethodBody(CPrgElement* method, bool expandEmbeddedCalls) {
    CPrgElementGroup* body = method->GetChildGroupIfAny(1);
    WalkStatementGroup(*this, body, &CPrgCompileContext::QualifyStaticAccess);
    if (expandEmbeddedCalls) WalkStatementGroup(*this, body, &CPrgCompileContext::ExpandEmbeddedMethodCall);
}

// Without an embedded method no call is one to expand, and the second walk over every body is spared.
// Without expanded calls and lines of target code the steps up to main step 5 leave what a rewritten
// body refers to as it is: its referenced marks are given right after its rewriting.
void CPrgCompileContext::RewriteMethodBodies() {
    bool expandEmbeddedCalls = HasEmbeddedMethod(*documents, false);
    bool markReferences = !expandEmbeddedCalls && embeddedCodeLinesMade == 0;
    walker.ForEachElement(kPrgKindMethod, 0, &RewriteMethodBodyCallback, &expandEmbeddedCalls,
                          &markReferences);
}

int CPrgCompileContext::QualifyStaticAccess(CPrgElement* node, std::int64_t index) {
    CPrgElement* target = ResolvedElementOf(node);
    if (!target || (!target->IsStatic() && target->GetKind() != kPrgKindConstant) ||
        (GetCompilingFlags(node) & PECD_METHOD_REFERENCE) ||
        target->GetMemberCategory() == kParameterCategory)
        return kRewriteNothing;
    CPrgElement* owner = target->GetParent();
    const CPrgElement* method = node->FindEnclosingMethod();
    if (!owner || owner->GetKind() != kPrgKindClass || !method) return kRewriteNothing;
    CPrgElement* here = node->GetOwnerClass();
    const bool property = IsPropertyAccess(node, target);
    if (CPrgElement* chain = GetChainBefore(node)) {
        CPrgElement* first = chain->GetGroup0ElementAt(0);
        CPrgElement* named = GetNodeType(first).classElement;
        if (index == 1 && IsTypeReferenceNode(first) && IsClassDerivedFrom(named, owner)) {
            if (named != owner) {
                CWString text;
                first->SetName(ClassReferenceText(owner, node, text));
                EnsureNodeData(first)->dataType.classElement = owner;
            }
            return kRewriteNothing;
        }
        if (property) {
            BindToFirstParameter(MoveLeadingPartsIntoOperand(node), target);
        } else {
            ReportCompileMessage(*this, node, kCompileMsgStaticAccessRewritten, target->GetName(),
                                 owner->GetName());
            chain->GetChildGroup(0)->RemoveElements(0, node->GetIndexInGroup());
        }
        if (here == owner) {
            CollapseLoneChain(node);
            return kRewriteAgain;
        }
    } else if (property) {
        if (method->IsStatic()) {
            ReportCompileMessage(*this, node, kCompileMsgAccessorObjectInStatic, method->GetName(),
                                 target->GetName());
            return kRewriteFailed;
        }
        if (here != owner && !IsClassDerivedFrom(here, owner)) {
            ReportCompileMessage(*this, node, kCompileMsgAccessorClassMismatch, here ? here->GetName() : u"",
                                 target->GetName(), owner->GetName());
            return kRewriteFailed;
        }
        BindToFirstParameter(InsertThisArgument(node), target);
        if (here == owner) return kRewriteAgain;
    } else if (here == owner) {
        return kRewriteNothing;
    }
    CPrgElement* parent = node->GetParentIfInGroup0();
    CPrgElement* chain = parent && GetNodeId(parent) == kNodeIdDot && node->GetIndexInGroup() == 0
                             ? parent
                             : WrapInChain(node);
    InsertClassReference(chain->GetChildGroup(0), 0, owner, node);
    return kRewriteAgain;
}
