// The control-flow walk over a method body that the return-value and local-variable checks share: it
// follows every path from a statement to the end of the method, handing each statement to a visitor.
// Conditions that are immediate 真 or 假 choose their branch; loops and jumps are followed to where
// they lead. Every statement is visited once per walk: the walk's stamp marks it.
#include <optional>
#include <vector>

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

// A 判断循环 whose condition is the immediate 真: it never ends by its condition.
bool IsEndlessWhile(const CPrgElement* statement) {
    return GetNodeId(statement) == kWhile && statement->HasGroup0Children() &&
           LiteralCondition(statement) == 1;
}

bool IsElse(const CPrgElement* element) {
    return element->GetKind() == kPrgKindStatement && GetNodeId(element) == kElse;
}

// A place on a path: the statement at index start of the owner's block.
struct FlowPosition {
    CPrgElement* owner;
    std::int64_t start;
};

// Where a path goes at the end of the owner's block: on after the owner, past the 否则 branches that
// belong to it.
FlowPosition AfterBlock(CPrgElement* owner) {
    const CPrgElementGroup* outer = owner->GetGroup();
    std::int64_t next = owner->GetIndexInGroup() + 1;
    while (next < outer->GetCount() &&
           (IsBlankStatementLine(outer->GetAt(next)) || IsElse(outer->GetAt(next))))
        ++next;
    return {owner->GetParent(), next};
}

// Where 到循环尾 (back to the enclosing loop) or 跳出循环 (on after it) leads; nothing when no loop
// encloses the jump inside the walked body.
std::optional<FlowPosition> JumpTarget(const CPrgElement* stopOwner, const CPrgElement* jump,
                                       bool leaveLoop) {
    for (CPrgElement* loop = jump->GetParent(); loop && loop != stopOwner; loop = loop->GetParent()) {
        if (loop->GetKind() != kPrgKindStatement) return std::nullopt;
        if (!IsLoopStatement(loop)) continue;
        const std::int64_t index = loop->GetIndexInGroup();
        return FlowPosition{loop->GetParent(), leaveLoop ? index + 1 : index};
    }
    return std::nullopt;
}

// Follows one path from the position until it ends (kFlowPathDone) or the visitor fails it
// (kFlowFail). A block that is a path of its own is entered first; the rest of the path that passes it
// by waits in pending.
int FollowPath(const CPrgElement* stopOwner, FlowPosition at, const FlowVisitor& visitor, std::uint32_t stamp,
               std::vector<FlowPosition>& pending) {
    for (;;) {
        std::optional<FlowPosition> next;
        const CPrgElementGroup* group = at.owner->GetChildGroupIfAny(1);
        for (std::int64_t i = at.start; !next && group && i < group->GetCount(); ++i) {
            CPrgElement* statement = group->GetAt(i);
            if (statement->GetKind() != kPrgKindStatement) continue;
            CPrgElementCompilingData* data = EnsureNodeData(statement);
            if (data->flowStamp == stamp) return kFlowPathDone;
            data->flowStamp = stamp;
            if (const int seen = visitor(statement); seen != kFlowGoOn) return seen;
            const int id = data->nodeId;
            const bool hasBlock = statement->HasChildrenInGroup(1);
            const bool hasCondition = statement->HasGroup0Children();
            if (id == kReturn) return kFlowPathDone;
            if (id == kContinue || id == kBreak) {
                next = JumpTarget(stopOwner, statement, id == kBreak);
                if (!next) return kFlowPathDone;
                continue;
            }
            bool separatePath = false;
            if ((id == kWhile || id == kIf || id == kElse) && hasCondition) {
                const int literal = LiteralCondition(statement);
                if (literal == 0) continue;
                if (literal == 1 && id == kWhile && !hasBlock) return kFlowPathDone;
                separatePath = literal == kNotLiteral;
            } else {
                if (!hasBlock) continue;
                // A counted loop and the block of a called method may be passed by; other blocks are entered.
                separatePath = id == kFor ? hasCondition : GetCalledMethod(statement) != nullptr;
            }
            if (separatePath) pending.push_back({at.owner, i + 1});
            next = FlowPosition{statement, 0};
        }
        if (!next) {
            if (at.owner == stopOwner) return visitor(nullptr) == kFlowFail ? kFlowFail : kFlowPathDone;
            if (at.owner->GetKind() != kPrgKindStatement || IsEndlessWhile(at.owner)) return kFlowPathDone;
            next = AfterBlock(at.owner);
        }
        at = *next;
    }
}

}  // namespace

int CPrgCompileContext::FlowWalk(CPrgElement* stopOwner, CPrgElement* owner, std::int64_t start,
                                 const FlowVisitor& visitor, std::uint32_t stamp) {
    std::vector<FlowPosition> pending{{owner, start}};
    while (!pending.empty()) {
        const FlowPosition at = pending.back();
        pending.pop_back();
        if (FollowPath(stopOwner, at, visitor, stamp, pending) == kFlowFail) return 0;
    }
    return 1;
}
