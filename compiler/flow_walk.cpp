// The control-flow walk over a method body that the return-value and local-variable checks share: it
// follows every path from a statement to the end of the method, handing each statement to a visitor.
// Conditions that are immediate 真 or 假 choose their branch; loops and jumps are followed to where
// they lead. Every statement is visited once per walk: the walk's stamp marks it.
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/element_helpers.h"
#include "compiler/statement_nodes.h"
#include "model/literal_classify.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

constexpr int kWhile = 42, kFor = 43, kIf = 44, kElse = 45, kContinue = 46, kBreak = 47, kReturn = 48;
constexpr int kNotLiteral = -1;

// The statement's condition as an immediate boolean: 1 真, 0 假, kNotLiteral for any other condition.
int LiteralCondition(const CPrgElement* statement) {
    const CPrgElement* condition = statement->GetGroup0ElementAt(0);
    const CDataTypeRef& type = GetNodeType(condition);
    int value = 0;
    if (!IsImmediateNode(condition) || type.IsArray() || type.basicTypeId != kBasicBool) return kNotLiteral;
    const WCHAR* text = condition->GetName();
    if (!ParseBoolText(text, std::char_traits<char16_t>::length(text), &value)) return kNotLiteral;
    return value != 0 ? 1 : 0;
}

// A 判断循环 that never ends by its condition: one that is 真, or one whose 真 the folder removed.
bool IsEndlessWhile(const CPrgElement* statement) {
    if (GetNodeId(statement) != kWhile) return false;
    return !statement->HasGroup0Children() || LiteralCondition(statement) == 1;
}

// A statement that calls a method whose calls act as loops for 到循环尾 and 跳出循环.
bool CallsLoopMethod(const CPrgElement* statement) {
    const CPrgElement* method = GetCalledMethod(statement);
    return method && (GetCompilingFlags(method) & PECD_EMBED_HAS_LOOP_BODY);
}

bool IsLoop(const CPrgElement* statement) {
    const int id = GetNodeId(statement);
    return id == kWhile || id == kFor || CallsLoopMethod(statement);
}

bool IsElse(const CPrgElement* element) {
    return element->GetKind() == kPrgKindStatement && GetNodeId(element) == kElse;
}

}  // namespace

int CPrgCompileContext::FlowWalk(CPrgElement* stopOwner, CPrgElement* owner, std::int64_t start,
                                 const FlowVisitor& visitor, std::uint64_t stamp) {
    CPrgElementGroup* group = owner->GetChildGroupIfAny(1);
    for (std::int64_t i = start; group && i < group->GetCount(); ++i) {
        CPrgElement* statement = group->GetAt(i);
        if (statement->GetKind() != kPrgKindStatement) continue;
        CPrgElementCompilingData* data = EnsureNodeData(statement);
        if (data->flowStamp == stamp) return 1;
        data->flowStamp = stamp;
        const int seen = visitor(statement);
        if (seen == kFlowPathDone) return 1;
        if (seen == kFlowFail) return 0;
        const int id = data->nodeId;
        const bool hasBlock = statement->HasChildrenInGroup(1);
        const bool hasCondition = statement->HasGroup0Children();
        if (id == kReturn) return 1;
        if ((id == kWhile || id == kIf || id == kElse) && hasCondition) {
            const int literal = LiteralCondition(statement);
            if (literal == 0) continue;
            if (literal == 1) {
                if (id == kWhile && !hasBlock) return 1;
                return FlowWalk(stopOwner, statement, 0, visitor, stamp);
            }
            if (!FlowWalk(stopOwner, statement, 0, visitor, stamp)) return 0;
            continue;
        }
        if (id == kContinue || id == kBreak)
            return FlowJump(stopOwner, statement, id == kBreak, visitor, stamp);
        if (!hasBlock) continue;
        // A counted loop and the block of a called method may be passed by; any other block is entered.
        const bool separatePath = id == kFor ? hasCondition : GetCalledMethod(statement) != nullptr;
        if (!separatePath) return FlowWalk(stopOwner, statement, 0, visitor, stamp);
        if (!FlowWalk(stopOwner, statement, 0, visitor, stamp)) return 0;
    }
    if (owner == stopOwner) return visitor(nullptr) == kFlowFail ? 0 : 1;
    if (owner->GetKind() != kPrgKindStatement || IsEndlessWhile(owner)) return 1;
    CPrgElementGroup* outer = owner->GetGroup();
    std::int64_t next = owner->GetIndexInGroup() + 1;
    while (next < outer->GetCount() &&
           (IsBlankStatementLine(outer->GetAt(next)) || IsElse(outer->GetAt(next))))
        ++next;
    return FlowWalk(stopOwner, owner->GetParent(), next, visitor, stamp);
}

int CPrgCompileContext::FlowJump(CPrgElement* stopOwner, CPrgElement* jump, bool leaveLoop,
                                 const FlowVisitor& visitor, std::uint64_t stamp) {
    for (CPrgElement* loop = jump->GetParent(); loop && loop != stopOwner; loop = loop->GetParent()) {
        if (loop->GetKind() != kPrgKindStatement) return 1;
        if (!IsLoop(loop)) continue;
        const std::int64_t index = loop->GetIndexInGroup();
        return FlowWalk(stopOwner, loop->GetParent(), leaveLoop ? index + 1 : index, visitor, stamp);
    }
    return 1;
}
